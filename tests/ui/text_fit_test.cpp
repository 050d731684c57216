// The window's texts in the fonts the program draws them in. The named families are seldom
// installed on Linux, so the program picks stand-ins of nearly their widths itself; every text
// of the window, its pages and its popups then fits the cell it is given, in both themes, at
// the opening and at the smallest size, idle and busy, whatever sans the machine has besides.
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controller/controller.hpp"
#include "app/state/window_page.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/ui/support/board_controller.hpp"
#include "tests/ui/support/main_window_fixture.hpp"

namespace kelvo {
namespace {

// A named family resolves to itself where it is installed, else to the stand-in, with a true
// semibold face for the night theme's weight 600 and a monospace face for the fixed families.
TEST(StandInFontsTest, EachNamedFamilyResolvesToAFaceOfItsWidthAndPitch)
{
    const struct {
        const char* family;
        int weight;
        const char* stand_in;
        const char* style;
        bool fixed;
    } cases[] = {
        {"Segoe UI", 400, "Open Sans", "Regular", false},
        {"Segoe UI", 600, "Open Sans", "Semibold", false},
        {"Segoe UI Semibold", 600, "Open Sans Semibold", "Semibold", false},
        {"Cascadia Mono", 400, "DejaVu Sans Mono", "Book", true},
        {"Cascadia Mono", 600, "DejaVu Sans Mono", "Bold", true},
        {"Consolas", 400, "DejaVu Sans Mono", "Book", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.weight));
        QFont font(QString::fromLatin1(c.family));
        font.setPixelSize(12);
        font.setWeight(static_cast<QFont::Weight>(c.weight));
        const QFontInfo resolved(font);
        EXPECT_EQ(resolved.fixedPitch(), c.fixed);
        if (QFontDatabase::hasFamily(QString::fromLatin1(c.family))) {
            EXPECT_EQ(resolved.family(), QString::fromLatin1(c.family));
            continue;
        }
        EXPECT_EQ(resolved.family(), QString::fromLatin1(c.stand_in));
        EXPECT_EQ(resolved.styleName(), QString::fromLatin1(c.style));
    }
}

struct WindowSize {
    int width;
    int height;
};
void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class TextFitTest : public MainWindowFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(show_window(GetParam().width, GetParam().height));
        // A port name as long as the machine's serial adapters have; nothing opens it.
        ASSERT_NO_FATAL_FAILURE(start_on_board(state, desktop, dir.path(), "/dev/ttyUSB42", *window, controller));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return state.port_list() != nullptr && state.port_list()->rowCount() == 1; }));
    }
    void TearDown() override
    {
        if (controller)
            controller->shut_down();
    }

    // Whether the user sees any of `item`: a list's rows beyond its clipped view are made
    // ahead of time, and may still be half built, without being seen.
    static bool shown(const QQuickItem* item)
    {
        // At least a pixel, so that a text squeezed to no width still counts where it stands.
        QRectF own = window_rect(item);
        own.setSize(own.size().expandedTo(QSizeF(1, 1)));
        for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
            if (!at->isVisible() || qFuzzyIsNull(at->opacity()))
                return false;
            if (at != item && at->clip() && !window_rect(at).intersects(own))
                return false;
        }
        return true;
    }
    static std::string path_of(const QQuickItem* item)
    {
        QStringList names;
        for (; item != nullptr; item = item->parentItem())
            if (!item->objectName().isEmpty())
                names.prepend(item->objectName());
        return names.join(u'/').toStdString();
    }

    // Every text shown now, in the window and its open popups: none cut short, none running
    // past its own box or out of the element that holds it.
    void expect_every_text_fits(const std::string& where)
    {
        QTest::qWait(20);
        settle();
        // A popup takes its place and its rows their widths when the window polishes, which
        // a slow run may not have reached yet.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        for (QQuickItem* item : visual_descendants(window->contentItem())) {
            const bool text = item->inherits("QQuickText");
            if ((!text && !item->inherits("QQuickTextInput")) || !shown(item))
                continue;
            const QString shown_text = item->property("text").toString();
            if (shown_text.isEmpty())
                continue;
            SCOPED_TRACE(where + ": " + path_of(item) + " \"" + shown_text.toStdString() + "\"");
            const double content = item->property("contentWidth").toDouble();
            // A row that a list is still building over several frames (a slow run's) has its
            // text but no width and no layout yet: it draws nothing, so nothing of it can run
            // out of its cell. A text squeezed to no width is laid out all the same.
            if (qFuzzyIsNull(content) && qFuzzyIsNull(item->width()))
                continue;
            if (text) {
                EXPECT_FALSE(item->property("truncated").toBool());
            }
            EXPECT_LE(content, item->width() + 0.5);
            double left = 0;
            if (text) {
                const int align = item->property("horizontalAlignment").toInt();
                left = align == Qt::AlignRight     ? item->width() - content
                       : align == Qt::AlignHCenter ? (item->width() - content) / 2
                                                   : 0;
            }
            const QRectF drawn = item->mapRectToScene(QRectF(left, 0, content, item->height()));
            const QRectF cell = window_rect(item->parentItem());
            EXPECT_GE(drawn.left(), cell.left() - 0.5);
            EXPECT_LE(drawn.right(), cell.right() + 0.5);
        }
    }

    void show_page(int page)
    {
        const int open = window->property("active_page").toInt();
        if (open != page)
            QMetaObject::invokeMethod(window, "select_page", Q_ARG(QVariant, page == WindowPage::NoPage ? open : page));
        settle();
    }
    void close_popup()
    {
        QTest::keyClick(window, Qt::Key_Escape);
        settle();
    }

    TempDir dir;
    std::unique_ptr<Controller> controller;
};

TEST_P(TextFitTest, EveryTextFitsItsCell)
{
    for (const bool busy : {false, true}) {
        // Busy: every caption that changes with the work shows its other text.
        state.set_connected(busy);
        state.set_logging(busy);
        state.set_scope_running(busy);
        state.set_scope_csv_logging(busy);
        state.set_auto_running(busy);
        state.set_dbg_running(busy);
        for (const bool day : {true, false}) {
            set_day(day);
            const std::string look = std::string(busy ? "busy" : "idle") + (day ? ", day" : ", night");
            for (const int page : {WindowPage::NoPage, WindowPage::AutoScript, WindowPage::Debug, WindowPage::Scope}) {
                show_page(page);
                expect_every_text_fits(look + ", page " + std::to_string(page));
            }
            show_page(WindowPage::NoPage);
            if (busy)
                continue;
            for (const char* field :
                 {"portField", "baudField", "dataBitsField", "parityField", "stopBitsField", "encodingField"}) {
                QMetaObject::invokeMethod(item(field), "open_list");
                // The list's rows take the pointer once it stands in its place.
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    const QQuickItem* list = maybe_item("popupList");
                    return list != nullptr && list->isEnabled();
                }));
                expect_every_text_fits(look + ", " + field + " open");
                close_popup();
            }
            for (const char* opener : {"editMenuButton", "optionMenuButton", "helpMenuButton", "chipTouchArea"}) {
                click(item(opener));
                expect_every_text_fits(look + ", " + opener + " pressed");
                close_popup();
            }
            QTest::mouseClick(window, Qt::RightButton, {}, scene_centre(item("logList")));
            expect_every_text_fits(look + ", log menu open");
            close_popup();
            state.set_settings_open_counter(state.settings_open_counter() + 1);
            expect_every_text_fits(look + ", settings open");
            close_popup();
            state.set_close_confirm_counter(state.close_confirm_counter() + 1);
            expect_every_text_fits(look + ", warning open");
            close_popup();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OpeningAndMinimumSize, TextFitTest,
                         ::testing::Values(WindowSize{1200, 760}, WindowSize{1172, 614}), [](const auto& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

} // namespace
} // namespace kelvo
