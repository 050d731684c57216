// The sizes the window's elements ask for and get, in the real window at its opening size and at
// its minimum: lamps 7 wide and as tall as their button, the list rows at their fixed heights,
// the tabs at least 86 wide and 26 high, the text "every" 38 wide, the spacer of the
// false-alarm row taking what the row leaves, and the screws' heads and slots.
#include <QStringListModel>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/log_view/log_canvas.hpp"
#include "app/log_view/log_view.hpp"
#include "app/log_view/tag_filter_model.hpp"
#include "app/scope/scope_series_model.hpp"
#include "app/state/window_page.hpp"
#include "tests/ui/support/main_window_fixture.hpp"

namespace kelvo {
namespace {

struct WindowSize {
    int width;
    int height;
};
void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class ElementSizesTest : public MainWindowFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override
    {
        log.tag_filter_for_chip(0);
        state.set_log_rows(log.model());
        state.set_tag_filter_rows(log.tag_model());
        state.set_history_rows(&history);
        ScopeSeriesView one;
        one.pattern = "rssi=";
        series.set_series({one});
        state.set_scope_series(&series);
        log.take_rows({LogRow{"", "", "one line", 0}}, 0, 1100);
        ASSERT_NO_FATAL_FAILURE(show_window(GetParam().width, GetParam().height));
    }

    void open_page(WindowPage::Value page)
    {
        if (window->property("active_page").toInt() != page)
            QMetaObject::invokeMethod(window, "select_page", Q_ARG(QVariant, page));
        settle();
    }

    // The first row a list view or a repeater's column shows.
    static QQuickItem* first_row(QQuickItem* list)
    {
        QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* child : (content != nullptr ? content : list)->childItems())
            if (child->property("index").isValid())
                return child;
        return nullptr;
    }

    static QQuickItem* lamp_of(const QQuickItem* button)
    {
        return item_in(button, "lamp")->property("item").value<QQuickItem*>();
    }

    // `target`'s rectangle in `base`'s coordinates.
    static QRectF rect_in(const QQuickItem* target, const QQuickItem* base)
    {
        return target->mapRectToItem(base, QRectF(0, 0, target->width(), target->height()));
    }

    LogView log;
    QStringListModel history{{"AT", "ATI"}};
    ScopeSeriesModel series;
};

// A lamp is 7 wide and as tall as its button, first in the button's row; its 7 px body sits
// in the middle of that height with the highlight spot at the same place in every lamp.
TEST_P(ElementSizesTest, LampsAreSevenWideAndAsTallAsTheirButton)
{
    state.set_efuse_enabled(true);
    state.set_dbg_running(true);
    struct Case {
        const char* button;
        WindowPage::Value page;
        double height;
    };
    const std::vector<Case> cases = {
        {"autoTab", WindowPage::NoPage, 26},       {"debugTab", WindowPage::NoPage, 26},
        {"scopeTab", WindowPage::NoPage, 26},      {"efuseTab", WindowPage::NoPage, 26},
        {"scopeRunButton", WindowPage::Scope, 24}, {"scopeLoggingButton", WindowPage::Scope, 24},
        {"readButton", WindowPage::Debug, 24},     {"dbgButton", WindowPage::Debug, 24},
        {"loggingButton", WindowPage::NoPage, 50}, {"openButton", WindowPage::NoPage, 50},
    };
    for (const Case& c : cases) {
        open_page(c.page);
        QQuickItem* button = item(c.button);
        QQuickItem* lamp = lamp_of(button);
        ASSERT_NE(lamp, nullptr) << c.button;
        EXPECT_EQ(button->height(), c.height) << c.button;
        const QRectF at = rect_in(lamp, button);
        EXPECT_EQ(at.size(), QSizeF(7, c.height)) << c.button;
        EXPECT_EQ(at.y(), 0) << c.button;
        // The caption follows 6 px after the lamp.
        EXPECT_EQ(rect_in(item_in(button, "caption"), button).x(), at.right() + 6) << c.button;

        QQuickItem* body = item_in(lamp, "body");
        EXPECT_EQ(rect_in(body, lamp), QRectF(0, (c.height - 7) / 2, 7, 7)) << c.button;
        const QQuickItem* spot = body->childItems().value(0);
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(rect_in(spot, body), QRectF(1.54, 1.26, 2.24, 2.24)) << c.button;
    }
}

// The rows of the window's lists keep their fixed heights; the tabs and the EFUSE entry are
// 26 high and at least 86 wide; "every" is 38 wide, and the spacer takes the rest of its row.
TEST_P(ElementSizesTest, RowsTabsAndFixedCellsTakeTheirSizes)
{
    state.set_efuse_enabled(true);
    open_page(WindowPage::Scope);
    struct Case {
        const char* what;
        QQuickItem* element;
        double height;
    };
    const std::vector<Case> rows = {
        {"history row", first_row(item("historyList")), 19},
        {"tag filter row", first_row(item("tagFilterList")), 20},
        {"scope series row", item("scopeSeriesCard"), 190},
    };
    for (const Case& c : rows) {
        ASSERT_NE(c.element, nullptr) << c.what;
        EXPECT_EQ(c.element->height(), c.height) << c.what;
    }
    open_page(WindowPage::NoPage);
    auto* log_rows = qobject_cast<LogCanvas*>(item("logCanvas"));
    ASSERT_NE(log_rows, nullptr);
    ASSERT_GT(log_rows->rows_in_view(), 0);
    EXPECT_EQ(log_rows->text_rect(log_rows->first_row_in_view(), 2).height(), 19);

    for (const char* tab : {"autoTab", "debugTab", "scopeTab", "efuseTab"}) {
        const QRectF r = window_rect(item(tab));
        EXPECT_GE(r.width(), 86) << tab;
        EXPECT_EQ(r.height(), 26) << tab;
    }

    open_page(WindowPage::Debug);
    QQuickItem* row = item("dbgRow");
    EXPECT_EQ(item("faEveryText")->width(), 38);
    double taken = 0;
    const QList<QQuickItem*> cells = row->childItems();
    for (QQuickItem* cell : cells)
        if (cell != item("dbgSpacer"))
            taken += cell->width();
    EXPECT_EQ(item("dbgSpacer")->width(),
              std::max(0.0, row->width() - taken - 6.0 * static_cast<double>(cells.size() - 1)));
    EXPECT_GT(item("dbgSpacer")->width(), 0);

    // The screws' heads, and the slot across each.
    for (const char* name : {"screwTopLeft", "screwTopRight", "screwBottomLeft", "screwBottomRight"}) {
        QQuickItem* screw = item(name);
        EXPECT_EQ(screw->size(), QSizeF(7, 7)) << name;
        QQuickItem* rim = screw->childItems().value(1);
        ASSERT_NE(rim, nullptr);
        ASSERT_EQ(rim->childItems().size(), 1);
        EXPECT_EQ(rect_in(rim->childItems().first(), screw), QRectF(1, 2.5, 5, 1)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(OpeningAndMinimumSize, ElementSizesTest,
                         ::testing::Values(WindowSize{1200, 760}, WindowSize{1172, 614}), [](const auto& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

} // namespace
} // namespace kelvo
