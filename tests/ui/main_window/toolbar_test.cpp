// The toolbar row of the real window: the chip selector and its list, the menu strip with its
// three menus, and the page tabs with their lamps: where they stand, what a click does, how
// the lamps look in both themes and what a screen reader is told.
#include <QAccessible>
#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/controller/controller.hpp"
#include "app/state/window_page.hpp"
#include "tests/app/support/controller_harness.hpp"
#include "tests/ui/support/main_window_fixture.hpp"
#include "tests/ui/support/board_controller.hpp"

namespace kelvo {
namespace {

const QStringList chip_names{"Generic", "QZ4410Nx", "QZ4400Z", "QZ4400W", "QZ3100A", "QZ4460Y", "QZ5130U",
                             "QZ6620P", "QZ4420V",  "QZ9050B", "QZ51XT",  "QZ55xR",  "QZ6680S"};

class ToolbarTest : public MainWindowFixture {
protected:
    ToolbarTest()
    {
        chips.setStringList(chip_names);
        state.set_chip_list(&chips);
        // As the controller leaves it at start-up.
        state.set_efuse_enabled(false);
        state.set_day_theme(true);
    }

    // The visible text drawn in the window (popups included) that shows `text`.
    QQuickItem* with_text(const QString& text) const
    {
        settle();
        for (QQuickItem* candidate : visual_descendants(window->contentItem()))
            if (candidate->inherits("QQuickText") && candidate->isVisible() &&
                candidate->property("text").toString() == text)
                return candidate;
        return nullptr;
    }
    // The same for a text the test needs: the test fails, naming the text, when none shows it.
    QQuickItem* required_text(const QString& text) const
    {
        return required(with_text(text), "visible text \"" + text.toStdString() + '"', place_of(window));
    }
    // Every visible item named `name` drawn in the window.
    QList<QQuickItem*> all_named(const char* name, bool settled = true) const
    {
        if (settled)
            settle();
        QList<QQuickItem*> found;
        for (QQuickItem* candidate : visual_descendants(window->contentItem()))
            if (candidate->isVisible() && candidate->objectName() == QLatin1String(name))
                found << candidate;
        return found;
    }
    QQuickItem* menu_panel() const { return all_named("menuPanel").value(0); }
    QQuickItem* chip_list_panel() const { return all_named("popupFrame").value(0); }
    // The row text of the open chip list that shows `name`.
    QQuickItem* chip_row(const QString& name) const
    {
        QQuickItem* panel = chip_list_panel();
        if (panel == nullptr)
            return nullptr;
        for (QQuickItem* candidate : visual_descendants(panel))
            if (candidate->objectName() == QLatin1String("rowText") && candidate->property("text").toString() == name)
                return candidate;
        return nullptr;
    }
    // The same for a row the test needs: the test fails, naming the row, when it is not there.
    QQuickItem* required_chip_row(const QString& name) const
    {
        return required(chip_row(name), "row \"" + name.toStdString() + '"', "the chip list");
    }

    void open_menu(const char* title)
    {
        click(item(title));
        settle();
    }
    void click_at(QPointF scene_point)
    {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, scene_point.toPoint());
    }

    // The lamp body of a tab: its rectangle in the window.
    QRectF lamp_body(const char* tab) const { return window_rect(item_in(item(tab), "body")); }
    // The colour of the lamp body's fill, clear of its rim and its highlight spot. The renderer
    // puts the 7 px disc on whole pixels.
    QColor lamp_fill(const QImage& frame, const char* tab) const
    {
        const QRectF body = lamp_body(tab);
        return frame.pixelColor(qRound(body.x()) + 4, qRound(body.y()) + 4);
    }
    // Whether the lamp glows: the pixel just left of its rim differs from the face further left.
    bool lamp_glows(const QImage& frame, const char* tab) const
    {
        const QRectF body = lamp_body(tab);
        const int y = qRound(body.y()) + 3;
        return frame.pixelColor(qRound(body.x()) - 1, y) != frame.pixelColor(qRound(body.x()) - 6, y);
    }

    QStringListModel chips;
};

// ---- Where everything stands ----

TEST_F(ToolbarTest, GeometryFollowsTheRowLayout)
{
    for (const QSize size : {QSize(1200, 760), QSize(1172, 614)}) {
        SCOPED_TRACE(size.width());
        if (window == nullptr)
            show_window(size.width(), size.height());
        else
            resize(size.width(), size.height());
        const double row_x = 10, row_y = 34 + 10, row_width = size.width() - 20;

        // The chip selector: its three cells' preferred widths, at least 176.
        QQuickItem* selector = item("chipSelector");
        const double label = std::ceil(item("chipLabel")->implicitWidth());
        const double value = std::max(80.0, std::ceil(item("chipValue")->implicitWidth()));
        const double selector_width = std::max(176.0, 9 + label + 8 + value + 8 + 9 + 9);
        EXPECT_EQ(window_rect(selector), QRectF(row_x, row_y, selector_width, 26));
        EXPECT_EQ(window_rect(item("chipLabel")), QRectF(row_x + 9, row_y, label, 26));
        EXPECT_EQ(window_rect(item("chipValue")), QRectF(row_x + 9 + label + 8, row_y, value, 26));
        EXPECT_EQ(window_rect(item("chipCaretCell")), QRectF(row_x + 9 + label + 8 + value + 8, row_y, 9, 26));

        // The menu strip: 1 px padding, each title its caption + 22, 2 px dividers between.
        const double strip_x = row_x + selector_width + 10;
        double x = strip_x + 1;
        for (const char* name : {"editMenuButton", "optionMenuButton", "helpMenuButton"}) {
            SCOPED_TRACE(name);
            QQuickItem* title = item(name);
            const double width = std::ceil(item_in(title, "menuButtonCaption")->implicitWidth()) + 22;
            EXPECT_EQ(window_rect(title), QRectF(x, row_y + 1, width, 26));
            x += width + 2;
        }
        const double strip_width = x - 2 + 1 - strip_x;
        EXPECT_EQ(window_rect(item("menuStrip")), QRectF(strip_x, row_y, strip_width, 28));
        QQuickItem* line = item("menuStripLine");
        EXPECT_EQ(window_rect(line), QRectF(strip_x + 3, row_y + 27, strip_width - 6, 1));

        // The tabs: at least 86 wide, 8 apart, ending at the row's right end.
        const double tabs_x = strip_x + strip_width + 10;
        EXPECT_EQ(window_rect(item("tabStrip")), QRectF(tabs_x, row_y, row_x + row_width - tabs_x, 26));
        double right = row_x + row_width;
        for (const char* name : {"scopeTab", "debugTab", "autoTab"}) {
            SCOPED_TRACE(name);
            QQuickItem* tab = item(name);
            const double caption = std::ceil(item_in(tab, "caption")->implicitWidth());
            const double width = std::max(86.0, caption + 31);
            EXPECT_EQ(window_rect(tab), QRectF(right - width, row_y, width, 26));
            // Lamp and caption centred together, 6 apart; the lamp's body in the middle of
            // the tab's height.
            const double group_x = right - width + (width - 7 - 6 - caption) / 2;
            EXPECT_EQ(lamp_body(name), QRectF(group_x, row_y + 9.5, 7, 7));
            EXPECT_EQ(window_rect(item_in(tab, "caption")).x(), group_x + 13);
            right -= width + 8;
        }
    }
}

TEST_F(ToolbarTest, PopupsOpenUnderTheirOwners)
{
    show_window(1200, 760);
    const QRectF selector = window_rect(item("chipSelector"));
    click(item("chipSelector"));
    ASSERT_NE(chip_list_panel(), nullptr);
    // 13 rows of 22 and 3 px above and below, 2 px under the 26 px frame.
    EXPECT_EQ(window_rect(chip_list_panel()), QRectF(selector.x(), selector.y() + 28, 200, 292));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(chip_list_panel(), nullptr);

    const QRectF strip = window_rect(item("menuStrip"));
    struct Case {
        const char* title;
        double height;
        std::vector<std::pair<QString, double>> rows; // text, top within the menu
    };
    const std::vector<Case> cases{
        {"editMenuButton",
         148,
         {{"Clear Log", 3},
          {"Clear Auto Log", 27},
          {"HISTORY COMMANDS", 51 + 5},
          {"Clear", 73},
          {"Save", 97},
          {"Load", 121}}},
        {"optionMenuButton", 30, {{"Global Settings", 3}}},
        {"helpMenuButton", 30, {{"Get Script Format", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        open_menu(c.title);
        QQuickItem* panel = menu_panel();
        ASSERT_NE(panel, nullptr);
        const QRectF menu = window_rect(panel);
        EXPECT_EQ(menu, QRectF(window_rect(item(c.title)).x() + 1, strip.y() + 30, 210, c.height));
        for (const auto& [text, top] : c.rows) {
            QQuickItem* label = with_text(text);
            ASSERT_NE(label, nullptr) << text.toStdString();
            const QRectF at = window_rect(label);
            EXPECT_EQ(at.y() - menu.y(), top) << text.toStdString();
            EXPECT_EQ(at.x() - menu.x(), 3 + 9) << text.toStdString();
        }
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_EQ(menu_panel(), nullptr);
    }
    // The first entry of EDIT is 204 wide at (3, 3).
    open_menu("editMenuButton");
    QQuickItem* entry = required_text("Clear Log")->parentItem();
    EXPECT_EQ(entry->mapRectToItem(menu_panel(), {0, 0, entry->width(), entry->height()}), QRectF(3, 3, 204, 24));
}

// ---- Menus ----

TEST_F(ToolbarTest, EveryMenuEntryClosesItsMenuThenRaisesItsCallbackOnce)
{
    using Slot = AppState::Action AppState::Handlers::*;
    struct Case {
        const char* title;
        const char* entry;
        Slot slot;
    };
    const std::vector<Case> cases{
        {"editMenuButton", "Clear Log", &AppState::Handlers::clear_log},
        {"editMenuButton", "Clear Auto Log", &AppState::Handlers::clear_auto_log},
        {"editMenuButton", "Clear", &AppState::Handlers::history_clear_clicked},
        {"editMenuButton", "Save", &AppState::Handlers::history_save},
        {"editMenuButton", "Load", &AppState::Handlers::history_load},
        {"helpMenuButton", "Get Script Format", &AppState::Handlers::open_script_format},
    };
    // Which entries' callbacks were raised, and how often.
    std::map<std::string, int> raised;
    bool menu_shown_when_raised = true;
    for (const Case& c : cases)
        state.handlers().*c.slot = [&, entry = std::string(c.entry)] {
            ++raised[entry];
            // Looked at as it is, without running the event loop inside the callback.
            menu_shown_when_raised = !all_named("menuPanel", false).isEmpty();
        };
    show_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        raised.clear();
        open_menu(c.title);
        ASSERT_NE(menu_panel(), nullptr);
        click(required_text(c.entry));
        EXPECT_EQ(raised, (std::map<std::string, int>{{c.entry, 1}}));
        EXPECT_FALSE(menu_shown_when_raised);
        EXPECT_EQ(menu_panel(), nullptr);
    }

    // "Global Settings" opens the settings dialog through its counter, which never wraps.
    raised.clear();
    open_menu("optionMenuButton");
    click(required_text("Global Settings"));
    EXPECT_EQ(state.settings_open_counter(), 1);
    EXPECT_EQ(menu_panel(), nullptr);
    EXPECT_EQ(all_named("settingsCard").size(), 1);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(all_named("settingsCard").isEmpty());
    state.set_settings_open_counter(INT_MAX);
    open_menu("optionMenuButton");
    click(required_text("Global Settings"));
    EXPECT_EQ(state.settings_open_counter(), INT_MAX);
    EXPECT_TRUE(all_named("settingsCard").isEmpty());
    EXPECT_TRUE(raised.empty());
}

TEST_F(ToolbarTest, MenusCloseWithoutActingAndNeverStack)
{
    int cleared = 0;
    state.handlers().clear_log = [&] { ++cleared; };
    show_window();

    // A click on the section caption or the menu's margin keeps it open.
    open_menu("editMenuButton");
    click(required_text("HISTORY COMMANDS"));
    EXPECT_NE(menu_panel(), nullptr);
    click_at(window_rect(required(menu_panel(), "open menu", place_of(window))).topLeft() + QPointF(1, 1));
    EXPECT_NE(menu_panel(), nullptr);
    // Escape, or a click outside, closes it and raises nothing.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(menu_panel(), nullptr);
    open_menu("editMenuButton");
    click_at({600, 400});
    EXPECT_EQ(menu_panel(), nullptr);
    EXPECT_EQ(cleared, 0);

    // Opened from the left end of its title, which the menu would cover at the window's
    // corner, no entry keeps a hover look once the pointer leaves.
    click_at({window_rect(item("editMenuButton")).x() + 3, 50});
    ASSERT_NE(menu_panel(), nullptr);
    QTest::mouseMove(window, {600, 400});
    settle();
    for (QQuickItem* entry : visual_descendants(menu_panel()))
        EXPECT_FALSE(entry->property("hovered").toBool()) << entry->property("text").toString().toStdString();
    QTest::keyClick(window, Qt::Key_Escape);

    // A second click on a title, or a click on another title, leaves one menu.
    open_menu("editMenuButton");
    open_menu("editMenuButton");
    EXPECT_EQ(all_named("menuPanel").size(), 1);
    open_menu("optionMenuButton");
    ASSERT_EQ(all_named("menuPanel").size(), 1);
    EXPECT_NE(with_text("Global Settings"), nullptr);
    EXPECT_EQ(with_text("Clear Log"), nullptr);
}

// The three entries that reach past the controller: the log, the history file dialog and the
// desktop's opener, with the real controller and the board stand-in.
class ToolbarControllerTest : public ToolbarTest {
protected:
    void SetUp() override
    {
        show_window();
        ASSERT_NO_FATAL_FAILURE(start_on_board(state, fake_desktop, dir.path(), board.path(), *window, controller));
    }
    void TearDown() override
    {
        if (controller)
            controller->shut_down();
    }

    // Runs poll ticks and the event loop until `done` holds, for at most five seconds.
    bool tick_until(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 5000) {
            controller->poll_worker();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    void choose(const char* title, const char* entry)
    {
        open_menu(title);
        QQuickItem* target = with_text(QString::fromLatin1(entry));
        ASSERT_NE(target, nullptr) << entry;
        click(target);
    }

    TempDir dir;
    FakeBoard board;
    FakeDesktop fake_desktop;
    std::unique_ptr<Controller> controller;
};

TEST_F(ToolbarControllerTest, ClearLogEmptiesTheLog)
{
    state.port_open_clicked();
    ASSERT_TRUE(tick_until([&] { return state.connected(); }));
    ASSERT_TRUE(board.send_plain("first\r\nsecond\r\n"));
    ASSERT_TRUE(tick_until([&] { return state.log_rows()->rowCount() == 2; }));
    EXPECT_EQ(state.line_count(), 2);
    choose("editMenuButton", "Clear Log");
    EXPECT_EQ(state.log_rows()->rowCount(), 0);
    EXPECT_EQ(state.line_count(), 0);
}

TEST_F(ToolbarControllerTest, HistoryEntriesAskForAFileAndScriptFormatOpensTheDocument)
{
    choose("editMenuButton", "Save");
    EXPECT_EQ(fake_desktop.dialogs, 1);
    EXPECT_EQ(fake_desktop.filters_seen, QStringList{"txt files (*.txt)"});
    EXPECT_TRUE(fake_desktop.proposed_name_seen.startsWith("CmdLog_"));
    choose("editMenuButton", "Load");
    EXPECT_EQ(fake_desktop.dialogs, 2);
    EXPECT_EQ(fake_desktop.filters_seen, (QStringList{"txt files (*.txt)", "All files (*)"}));

    // Without the document the status line says so; with it the desktop opens it.
    choose("helpMenuButton", "Get Script Format");
    EXPECT_TRUE(fake_desktop.opened.empty());
    EXPECT_EQ(state.status_text(), "Script Format.pdf not found next to the exe");
    std::ofstream(dir.file("Script Format.pdf")) << "%PDF-1.4\n";
    choose("helpMenuButton", "Get Script Format");
    ASSERT_EQ(fake_desktop.opened.size(), 1U);
    EXPECT_TRUE(fake_desktop.opened[0].endsWith("Script Format.pdf"));
}

// ---- Chip selector ----

TEST_F(ToolbarTest, ChipListChoosesAndReportsTheChip)
{
    std::vector<int> selected;
    state.handlers().chip_selected = [&](int index) { selected.push_back(index); };
    state.set_chip_index(3);
    show_window();
    EXPECT_EQ(item("chipValue")->property("text").toString(), "QZ4400W");

    // Two openings leave one list; the current row carries the marker.
    click(item("chipSelector"));
    click(item("chipSelector"));
    ASSERT_EQ(all_named("popupFrame").size(), 1);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = chip_row("QZ4400Z")) != nullptr; }));
    const QList<QQuickItem*> markers = all_named("marker");
    ASSERT_EQ(markers.size(), 1);
    EXPECT_EQ(markers[0]->parentItem(), required_chip_row("QZ4400W")->parentItem());

    click(row);
    EXPECT_EQ(selected, std::vector<int>{2});
    EXPECT_EQ(state.chip_index(), 2);
    EXPECT_EQ(item("chipValue")->property("text").toString(), "QZ4400Z");
    EXPECT_EQ(chip_list_panel(), nullptr);

    // Opened from a point that the list's rows would cover at the window's corner, the list
    // still shows the hover look only under the pointer.
    click_at({150, 46});
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip_row("QZ51XT") != nullptr; }));
    QTest::mouseMove(window, window_rect(chip_row("QZ51XT")).center().toPoint());
    settle();
    QStringList hovered;
    for (const QString& name : chip_names)
        if (required_chip_row(name)->parentItem()->parentItem()->property("hovered").toBool())
            hovered << name;
    EXPECT_EQ(hovered, QStringList{"QZ51XT"});
    QTest::keyClick(window, Qt::Key_Escape);

    // The current chip again still reports; an index outside the list shows nothing.
    click(item("chipSelector"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip_row("QZ4400Z") != nullptr; }));
    click(chip_row("QZ4400Z"));
    EXPECT_EQ(selected, (std::vector<int>{2, 2}));
    state.set_chip_index(13);
    EXPECT_EQ(item("chipValue")->property("text").toString(), "");

    // A name the model gains later shows at once; the 14th row makes the list scroll.
    chips.setStringList(chip_names + QStringList{"QZ7000"});
    EXPECT_EQ(item("chipValue")->property("text").toString(), "QZ7000");
    click(item("chipSelector"));
    ASSERT_NE(chip_list_panel(), nullptr);
    EXPECT_EQ(chip_list_panel()->height(), 300);
    QQuickItem* bar = all_named("popupScrollBar").value(0);
    ASSERT_NE(bar, nullptr);
    const QRectF list = window_rect(chip_list_panel());
    EXPECT_EQ(window_rect(bar), QRectF(list.x() + 200 - 14, list.y(), 14, 300));
    // A 2 px thumb 4 px in from the edge, between the two 16 px arrow zones, as long as the
    // share of the rows in view.
    QQuickItem* thumb = all_named("scrollThumb").value(0);
    ASSERT_NE(thumb, nullptr);
    const QRectF thumb_at = window_rect(thumb);
    EXPECT_EQ(thumb_at.x(), list.x() + 200 - 14 + 8);
    EXPECT_EQ(thumb_at.width(), 2);
    EXPECT_EQ(thumb_at.y(), list.y() + 16);
    EXPECT_NEAR(thumb_at.height(), (300 - 32) * 300.0 / (14 * 22 + 6), 0.01);
    // A click outside closes it without a choice.
    click_at({600, 400});
    EXPECT_EQ(chip_list_panel(), nullptr);
    EXPECT_EQ(selected.size(), 2U);
}

TEST_F(ToolbarTest, ChipSelectorColoursFollowTheTheme)
{
    show_window();
    struct Case {
        bool day;
        const char* frame_top;
        const char* border;
        const char* value;
        int weight;
        const char* label;
    };
    for (const Case& c : {Case{true, "#E6E8EB", "#9AA0A7", "#D98A00", 400, "#565C64"},
                          Case{false, "#232427", "#1C1D20", "#FFE600", 700, "#A9ADB3"}}) {
        SCOPED_TRACE(c.day);
        set_day(c.day);
        QQuickItem* frame = item("chipFrame");
        EXPECT_EQ(frame->property("border").value<QObject*>()->property("color").value<QColor>(), QColor(c.border));
        const QImage shot = grab();
        const QRectF at = window_rect(frame);
        // Just inside the top border, clear of the label.
        EXPECT_EQ(shot.pixelColor(static_cast<int>(at.right() - 3), static_cast<int>(at.y() + 1)), QColor(c.frame_top));
        QQuickItem* value = item("chipValue");
        EXPECT_EQ(value->property("color").value<QColor>(), QColor(c.value));
        EXPECT_EQ(value->property("font").value<QFont>().weight(), c.weight);
        EXPECT_EQ(item("chipLabel")->property("color").value<QColor>(), QColor(c.label));
        // The caret, in the label's muted colour: filled across its top and down its middle.
        const QPointF caret = window_rect(item("chipCaret")).topLeft();
        EXPECT_EQ(caret - window_rect(item("chipCaretCell")).topLeft(), QPointF(0.5, 10.5));
        for (const QPoint inside : {QPoint(2, 1), QPoint(6, 1), QPoint(4, 3)})
            EXPECT_EQ(
                shot.pixelColor(static_cast<int>(caret.x()) + inside.x(), static_cast<int>(caret.y()) + inside.y()),
                QColor(c.label))
                << inside.x() << ", " << inside.y();
    }
    // Under the pointer only the border changes.
    QTest::mouseMove(window, window_rect(item("chipSelector")).center().toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return item("chipFrame")->property("border").value<QObject*>()->property("color").value<QColor>() ==
               QColor("#5C6066");
    }));
}

TEST_F(ToolbarTest, MenuStripAndMenusFollowThePointerAndTheTheme)
{
    show_window();
    struct Case {
        bool day;
        const char* groove_dark;
        const char* groove_light;
        const char* bottom_line;
        const char* caption;
        const char* caption_hovered;
        const char* entry_hovered;
        const char* entry_text;
        const char* entry_text_hovered;
    };
    for (const Case& c :
         {Case{true, "#A3A8AE", "#FFFFFF", "#FFFFFF", "#565C64", "#000000", "#D3EADB", "#000000", "#000000"},
          Case{false, "#111214", "#3A3D42", "#4A4D52", "#A9ADB3", "#5CCC8C", "#1B4A31", "#5CCC8C", "#C8FFDC"}}) {
        SCOPED_TRACE(c.day);
        set_day(c.day);
        QTest::mouseMove(window, window_rect(item("optionMenuButton")).center().toPoint());
        settle();
        QImage shot = grab();
        const QRectF groove = window_rect(item("dividerDark"));
        EXPECT_EQ(groove, QRectF(window_rect(item("editMenuButton")).right(), 44 + 1 + 4, 1, 18));
        EXPECT_EQ(shot.pixelColor(groove.topLeft().toPoint() + QPoint(0, 9)), QColor(c.groove_dark));
        EXPECT_EQ(shot.pixelColor(groove.topLeft().toPoint() + QPoint(1, 9)), QColor(c.groove_light));
        const QRectF line = window_rect(item("menuStripLine"));
        EXPECT_EQ(shot.pixelColor(line.topLeft().toPoint() + QPoint(10, 0)), QColor(c.bottom_line));
        // Only the title under the pointer shows its hover look.
        for (const char* title : {"editMenuButton", "optionMenuButton", "helpMenuButton"}) {
            const bool hovered = qstrcmp(title, "optionMenuButton") == 0;
            EXPECT_EQ(item_in(item(title), "menuButtonCaption")->property("color").value<QColor>(),
                      QColor(hovered ? c.caption_hovered : c.caption))
                << title;
        }

        // Over "Save" the entry turns green and its caption bright; "Load" stays as it is.
        open_menu("editMenuButton");
        QQuickItem* save = required_text("Save");
        QQuickItem* load = required_text("Load");
        QTest::mouseMove(window, window_rect(save).center().toPoint());
        settle();
        shot = grab();
        const QRectF entry = window_rect(save->parentItem());
        EXPECT_EQ(shot.pixelColor(QPoint(static_cast<int>(entry.right() - 4), static_cast<int>(entry.center().y()))),
                  QColor(c.entry_hovered));
        EXPECT_EQ(save->property("color").value<QColor>(), QColor(c.entry_text_hovered));
        EXPECT_EQ(load->property("color").value<QColor>(), QColor(c.entry_text));
        EXPECT_EQ(save->property("font").value<QFont>().weight(), c.day ? 300 : 600);
        QTest::keyClick(window, Qt::Key_Escape);
        settle();
    }
}

// ---- Tabs and lamps ----

TEST_F(ToolbarTest, TabsOpenAndCloseTheirPagesAndLampsFollow)
{
    show_window();
    QQuickItem* side = item("modePanel");
    struct Tab {
        const char* name;
        LayoutMode::Value layout_mode;
        double side_width;
    };
    for (const Tab& tab : {Tab{"autoTab", LayoutMode::LogPanel, 348}, Tab{"debugTab", LayoutMode::LogPanel, 348},
                           Tab{"scopeTab", LayoutMode::ScopePanel, 0}}) {
        SCOPED_TRACE(tab.name);
        click(item(tab.name));
        EXPECT_TRUE(item(tab.name)->property("active").toBool());
        EXPECT_TRUE(item(tab.name)->property("lamp_lit").toBool());
        EXPECT_EQ(state.layout_mode(), tab.layout_mode);
        EXPECT_EQ(side->width(), tab.side_width);
        click(item(tab.name));
        EXPECT_FALSE(item(tab.name)->property("active").toBool());
        EXPECT_FALSE(item(tab.name)->property("lamp_lit").toBool());
        EXPECT_EQ(state.layout_mode(), LayoutMode::LogPanel);
        EXPECT_EQ(side->width(), 0);
    }
}

TEST_F(ToolbarTest, LampPixelsInBothThemes)
{
    show_window();
    struct Case {
        bool day;
        const char* green;
        const char* dark_green;
        const char* amber;
    };
    for (const Case& c : {Case{true, "#14C45A", "#0C7335", "#F29A12"}, Case{false, "#39FF7A", "#229648", "#FFB547"}}) {
        SCOPED_TRACE(c.day);
        set_day(c.day);
        state.set_auto_running(false);
        state.set_scope_running(false);
        settle();
        QImage shot = grab();
        for (const char* tab : {"autoTab", "debugTab", "scopeTab"})
            EXPECT_EQ(lamp_fill(shot, tab), QColor(c.dark_green)) << tab;

        // A script runs and the scope runs with their pages closed: amber; the open page's
        // lamp is green.
        state.set_auto_running(true);
        state.set_scope_running(true);
        click(item("debugTab"));
        shot = grab();
        EXPECT_EQ(lamp_fill(shot, "autoTab"), QColor(c.amber));
        EXPECT_EQ(lamp_fill(shot, "scopeTab"), QColor(c.amber));
        EXPECT_EQ(lamp_fill(shot, "debugTab"), QColor(c.green));
        // A lit lamp glows beyond its rim; a dark one does not.
        EXPECT_TRUE(lamp_glows(shot, "debugTab"));

        click(item("autoTab"));
        shot = grab();
        EXPECT_EQ(lamp_fill(shot, "autoTab"), QColor(c.green));
        EXPECT_EQ(lamp_fill(shot, "debugTab"), QColor(c.dark_green));
        click(item("autoTab"));
        state.set_auto_running(false);
        state.set_scope_running(false);
        settle();
        shot = grab();
        EXPECT_EQ(lamp_fill(shot, "autoTab"), QColor(c.dark_green));
        EXPECT_FALSE(lamp_glows(shot, "autoTab"));
    }
}

TEST_F(ToolbarTest, EfuseTabExistsOnlyWhileTheFeatureIsOn)
{
    show_window();
    auto mentions_efuse = [&] {
        for (QQuickItem* candidate : visual_descendants(window->contentItem())) {
            if (candidate->property("text").toString().contains("EFUSE"))
                return true;
            if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(candidate))
                if (a->text(QAccessible::Name).contains("EFUSE"))
                    return true;
        }
        return false;
    };
    EXPECT_FALSE(mentions_efuse());
    EXPECT_EQ(maybe_item("efuseTab"), nullptr);

    state.set_efuse_enabled(true);
    settle();
    QQuickItem* tab = maybe_item("efuseTab");
    ASSERT_NE(tab, nullptr);
    const QRectF scope = window_rect(item("scopeTab"));
    const QRectF efuse = window_rect(tab);
    EXPECT_EQ(efuse.right(), 1190);
    EXPECT_EQ(efuse.x(), scope.right() + 8);
    EXPECT_GE(efuse.width(), 86);
    EXPECT_EQ(efuse.height(), 26);
    click(tab);
    EXPECT_TRUE(tab->property("active").toBool());
    EXPECT_TRUE(tab->property("lamp_lit").toBool());
    EXPECT_EQ(state.layout_mode(), LayoutMode::EfuseMap);
    click(tab);
    EXPECT_FALSE(tab->property("active").toBool());

    state.set_efuse_enabled(false);
    settle();
    EXPECT_FALSE(mentions_efuse());
}

// ---- Screen readers ----

TEST_F(ToolbarTest, EveryTitleEntryAndTabIsReadAsItsText)
{
    show_window();
    auto check = [&](const QString& text) {
        QQuickItem* shown = with_text(text);
        ASSERT_NE(shown, nullptr) << text.toStdString();
        EXPECT_EQ(role_of(shown), QAccessible::StaticText) << text.toStdString();
        EXPECT_EQ(name_of(shown), text);
    };
    for (const char* text : {"CHIP", "Generic", "EDIT", "OPTION", "HELP", "AUTO", "DBG", "SCOPE"})
        check(QString::fromUtf8(text));
    // Buttons themselves answer nothing: their caption speaks for them.
    EXPECT_EQ(role_of(item("autoTab")), QAccessible::NoRole);

    const std::vector<std::pair<const char*, QStringList>> menus{
        {"editMenuButton", {"Clear Log", "Clear Auto Log", "HISTORY COMMANDS", "Clear", "Save", "Load"}},
        {"optionMenuButton", {"Global Settings"}},
        {"helpMenuButton", {"Get Script Format"}},
    };
    for (const auto& [title, entries] : menus) {
        open_menu(title);
        for (const QString& entry : entries)
            check(entry);
        QTest::keyClick(window, Qt::Key_Escape);
    }
    click(item("chipSelector"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip_row("QZ6680S") != nullptr; }));
    for (const QString& name : chip_names) {
        QQuickItem* row = chip_row(name);
        ASSERT_NE(row, nullptr) << name.toStdString();
        EXPECT_EQ(role_of(row), QAccessible::StaticText);
        EXPECT_EQ(name_of(row), name);
    }
}

} // namespace
} // namespace kelvo
