// The log view alone, headless: the reports it raises for pointer, keys and wheel, following
// the end, and the selection band drawn from the state the controller writes.
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "app/logview/log_view.hpp"
#include "app/state/app_state.hpp"
#include "tests/ui/support/qml_window.hpp"


namespace kelvo {
namespace {

using namespace std::chrono_literals;

struct Report {
    std::string name;
    std::vector<int> args;
    friend bool operator==(const Report&, const Report&) = default;
};

std::ostream& operator<<(std::ostream& out, const Report& r)
{
    out << r.name << "(";
    for (int a : r.args)
        out << a << ",";
    return out << ")";
}

class LogListTest : public ::testing::Test {
protected:
    LogListTest()
    {
        view.tag_filter_for_chip(0);
        state.set_log_rows(view.model());
        AppState::Handlers& h = state.handlers();
        h.log_pointer_pressed = [this](int r, int c, bool shift) { add("pressed", {r, c, shift}); };
        h.log_pointer_moved = [this](int pr, int pc, int r, int c) { add("moved", {pr, pc, r, c}); };
        h.log_viewport_changed = [this](bool end, bool valid) { add("viewport", {end, valid}); };
        h.log_scroll_event_a = [this](bool up, bool end, bool s) { add("scroll_a", {up, end, s}); };
        h.log_scroll_event_b = [this](bool up, bool end, bool s) { add("scroll_b", {up, end, s}); };
        h.copy_selection = [this] { add("copy", {}); };
        h.resume_autoscroll = [this] { add("resume", {}); };

        AppState::set_qml_instance(&state);
        // 200 px high: 194 px inside the frame, ten whole rows (190 px) 4 px below its top;
        // the window goes on below it, where a drag may leave the log.
        window = load_window_data(engine, R"(
            import QtQuick
            import Kelvo.Ui
            Window {
                width: 400; height: 300; visible: true
                LogPanel { width: 400; height: 200 }
            })");
    }

    void add(std::string name, std::vector<int> args) { reports.push_back({std::move(name), std::move(args)}); }

    void add_rows(int from, int to)
    {
        std::vector<LogRow> rows;
        for (int i = from; i < to; ++i)
            rows.push_back(LogRow{"", "", "row " + std::to_string(i), 0});
        view.take_rows(std::move(rows), 0, 1100);
    }

    QQuickItem* item(const char* name) { return window->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    QQuickItem* log() { return item("logView"); }
    // Pixels scrolled from the first row.
    double offset()
    {
        QQuickItem* list = item("logList");
        return list->property("contentY").toDouble() - list->property("originY").toDouble();
    }
    // A point inside visible row `k` (0 = the top row in view) at column `column`.
    QPoint at_visible_row(int k, int column = 2)
    {
        const double char_width = log()->property("char_width").toDouble();
        return {3 + 8 + static_cast<int>((column + 0.25) * char_width), 3 + 4 + 19 * k + 9};
    }
    // Lets the list lay out the rows it was told about (it does so before the next frame).
    void settle() { QTest::qWait(50); }
    bool offset_becomes(double want)
    {
        return QTest::qWaitFor([&] { return std::abs(offset() - want) < 1e-6; }, 2000);
    }
    std::vector<Report> take()
    {
        QCoreApplication::processEvents();
        return std::exchange(reports, {});
    }

    AppState state;
    LogView view;
    std::vector<Report> reports;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(LogListTest, PressDragAndReleaseReportRowsAndColumns)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    add_rows(0, 5);
    settle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at_visible_row(1, 3));
    QTest::mouseMove(window, at_visible_row(3, 1));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at_visible_row(3, 1));
    EXPECT_EQ(take(), (std::vector<Report>{{"pressed", {1, 3, 0}}, {"moved", {1, 3, 3, 1}}, {"viewport", {1, 0}}}));

    // Below the last row a press starts nothing, but its release still reports.
    QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, at_visible_row(8));
    EXPECT_EQ(take(), (std::vector<Report>{{"viewport", {1, 0}}}));
    QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, at_visible_row(0, 0));
    EXPECT_EQ(take(), (std::vector<Report>{{"pressed", {0, 0, 1}}, {"viewport", {1, 0}}}));
}

TEST_F(LogListTest, CtrlCCopiesAndEscapeResumes)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    add_rows(0, 3);
    settle();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at_visible_row(0)); // takes the focus
    take();
    EXPECT_TRUE(log()->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::keyClick(window, Qt::Key_C); // a plain "c" is not the log's
    EXPECT_EQ(take(), (std::vector<Report>{{"copy", {}}, {"copy", {}}, {"resume", {}}}));
}

TEST_F(LogListTest, FollowsTheEndAndReportsScrolling)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    add_rows(0, 20); // 380 px of rows in a 190 px view
    EXPECT_TRUE(offset_becomes(190)) << offset();
    EXPECT_TRUE(take().empty()); // following the end reports nothing

    // Up moves one row and pauses at once; its release reports the position.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at_visible_row(0));
    take();
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(offset(), 171);
    EXPECT_EQ(take(), (std::vector<Report>{{"scroll_b", {1, 0, 1}}, {"scroll_b", {0, 1, 1}}}));
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(offset(), 0);
    EXPECT_EQ(take(), (std::vector<Report>{{"scroll_b", {1, 0, 1}}, {"scroll_b", {0, 0, 1}}}));

    // The wheel moves the view and reports the move; at the top it cannot move further.
    state.set_autoscroll(false);
    QWheelEvent down(QPointF(100, 100), window->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &down);
    EXPECT_DOUBLE_EQ(offset(), 57);
    EXPECT_EQ(take(), (std::vector<Report>{{"scroll_a", {0, 0, 1}}}));

    // Paused: new rows leave the view where the user left it.
    add_rows(20, 30);
    settle();
    EXPECT_DOUBLE_EQ(offset(), 57);
    // Resumed: back to the end without a report.
    state.set_autoscroll(true);
    EXPECT_TRUE(offset_becomes(380)) << offset();
    EXPECT_TRUE(take().empty());
}

TEST_F(LogListTest, OffsetIsClampedWhenTheContentShrinks)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    std::vector<LogRow> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(LogRow{i % 5 < 2 ? "" : "[Core0] ", "", "row " + std::to_string(i),
                              static_cast<std::uint8_t>(i % 5 < 2 ? 0 : 1)});
    view.take_rows(std::move(rows), 0, 1100);
    EXPECT_TRUE(offset_becomes(380)) << offset();
    state.set_autoscroll(false);
    view.toggle_tag(1); // nothing of Core1 here, but the model is reset: the view stays
    settle();
    EXPECT_DOUBLE_EQ(offset(), 380);
    view.toggle_tag(0); // 12 rows are left: the range of 12 rows in a ten-row view
    EXPECT_TRUE(offset_becomes(38)) << offset();
}

TEST_F(LogListTest, DraggingBelowTheListScrollsTowardsTheEnd)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    add_rows(0, 40);
    settle();
    state.set_autoscroll(false);
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, at_visible_row(0));
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    take();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at_visible_row(2));
    QTest::mouseMove(window, QPoint(40, 3 + 4 + 190 + 60)); // 60 px below the list: 30 px a tick
    QTest::qWait(100);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 3 + 4 + 190 + 60));
    EXPECT_GE(offset(), 60);
    const std::vector<Report> seen = take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().name, "pressed");
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Report& r) { return r.name == "scroll_a"; }));
    EXPECT_EQ(seen.back().name, "viewport");
}

TEST_F(LogListTest, BandCoversTheSelectedColumns)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    view.take_rows({LogRow{"[Core0] ", "12:00:00.000", "one \xF0\x9F\x98\x80 x", 1}, LogRow{"", "", "two", 0},
                    LogRow{"", "", "three", 0}},
                   0, 1100);
    state.set_sel_start_row(0);
    state.set_sel_start_col(22);
    state.set_sel_end_row(1);
    state.set_sel_end_col(99);
    settle();
    const double w = log()->property("char_width").toDouble();
    std::map<int, std::pair<double, double>> bands; // row -> x, width
    auto* content = item("logList")->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* row : content->childItems())
        for (QQuickItem* band : row->childItems())
            if (band->objectName() == "selectionBand" && band->isVisible())
                bands[row->property("index").toInt()] = {band->x(), band->width()};
    ASSERT_EQ(bands.size(), 2U);
    // Row 0 has 14 + 8 + 7 = 29 characters (the emoji is one); the end row clamps 99 to 3.
    EXPECT_DOUBLE_EQ(bands[0].first, 8 + 22 * w);
    EXPECT_DOUBLE_EQ(bands[0].second, 7 * w);
    EXPECT_DOUBLE_EQ(bands[1].first, 8);
    EXPECT_DOUBLE_EQ(bands[1].second, 3 * w);
}

} // namespace
} // namespace kelvo
