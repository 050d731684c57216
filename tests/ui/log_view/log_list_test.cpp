// The log view alone, headless: the reports it raises for pointer, keys and wheel, following
// the end, and the selection band drawn from the state the controller writes.
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <QAccessible>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "app/log_view/log_canvas.hpp"
#include "app/log_view/log_view.hpp"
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
        // the window goes on below it, where a drag may leave the log. As in the main window,
        // a keeper gives the keys back when a popup (the log's menu) closes.
        window = load_window_data(engine, R"(
            import QtQuick
            import Kelvo
            import Kelvo.Ui
            Window {
                width: 400; height: 300; visible: true
                LogPanel { width: 400; height: 200 }
                FocusKeeper { objectName: "focusKeeper" }
            })");
        if (window != nullptr)
            child_in<QObject>(window, "focusKeeper")->setProperty("home", QVariant::fromValue(log()));
    }

    void add(std::string name, std::vector<int> args) { reports.push_back({std::move(name), std::move(args)}); }

    void add_rows(int from, int to)
    {
        std::vector<LogRow> rows;
        for (int i = from; i < to; ++i)
            rows.push_back(LogRow{"", "", "row " + std::to_string(i), 0});
        view.take_rows(std::move(rows), 0, 1100);
    }

    QQuickItem* item(const char* name) { return item_in(window->contentItem(), name); }
    // For the menu, which is there only while it is open.
    QQuickItem* maybe_item(const char* name) { return find_item(window->contentItem(), name); }
    QQuickItem* log() { return item("logView"); }
    QQuickItem* panel() { return item("logPanel"); }
    double char_width() { return log()->property("char_width").toDouble(); }
    // `target`'s rectangle in the panel's coordinates.
    QRectF in_panel(const QQuickItem* target)
    {
        return target->mapRectToItem(panel(), QRectF(0, 0, target->width(), target->height()));
    }
    double h_offset() { return log()->property("offset_x").toDouble(); }
    void wheel(QPointF at, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(window, &event);
    }
    // The middle of the point `along` pixels down (or along) a bar's track, in the window.
    QPoint on_track(const char* bar, double along)
    {
        QQuickItem* track = item(bar);
        const bool vertical = track->property("vertical").toBool();
        return track->mapToScene(vertical ? QPointF(6, along) : QPointF(along, 6)).toPoint();
    }
    // Pixels scrolled from the first row.
    double offset() { return log()->property("offset_y").toDouble(); }
    // A point inside visible row `k` (0 = the top row in view) at column `column`.
    QPoint at_visible_row(int k, int column = 2)
    {
        const double char_width = log()->property("char_width").toDouble();
        return {3 + 8 + static_cast<int>((column + 0.25) * char_width), 3 + 4 + 19 * k + 9};
    }
    // Lets the view take in what it was told: the deferred moves run, and a frame lays the
    // list out (as it does before the next frame on screen).
    void settle()
    {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            window->grabWindow();
        }
    }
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

    // Up moves one row and pauses at once; its release reports the position, one row above
    // the end and so not at it.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at_visible_row(0));
    take();
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(offset(), 171);
    EXPECT_EQ(take(), (std::vector<Report>{{"scroll_b", {1, 0, 1}}, {"scroll_b", {0, 0, 1}}}));
    // Down is back at the end.
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(take(), (std::vector<Report>{{"scroll_b", {0, 1, 1}}}));
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(offset(), 0);
    EXPECT_EQ(take(), (std::vector<Report>{{"scroll_b", {1, 0, 1}}, {"scroll_b", {0, 0, 1}}}));

    // The wheel moves the view and reports the move; at the top it cannot move further.
    state.set_autoscroll(false);
    QWheelEvent down(QPointF(100, 100), window->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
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
    // Two ticks of the drag timer, however long the machine takes to run them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return offset() >= 60; }, 5000)) << offset();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 3 + 4 + 190 + 60));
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
    const double w = char_width();
    auto* canvas = qobject_cast<LogCanvas*>(item("logCanvas"));
    ASSERT_NE(canvas, nullptr);
    // Row 0 has 14 + 8 + 7 = 29 characters (the emoji is one); the end row clamps 99 to 3.
    // The band takes the whole pixels from its first column's edge to its last one's.
    const double left = std::ceil(8 + 22 * w);
    EXPECT_EQ(canvas->band_of(0), QRectF(left, 0, std::ceil(8 + 29 * w) - left, 19));
    EXPECT_EQ(canvas->band_of(1), QRectF(8, 19, std::ceil(8 + 3 * w) - 8, 19));
    EXPECT_TRUE(canvas->band_of(2).isEmpty());
}

// What a user sees of the rows, in both themes: the time, each channel's prefix and the text
// in their colours, the row under the pointer and the selected columns on their backgrounds.
// Full blocks fill their whole cell, so the middle of one shows its text's colour unblended.
TEST_F(LogListTest, RowsDrawInTheThemesColours)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const std::string block = "\xE2\x96\x88\xE2\x96\x88"; // two full blocks
    view.take_rows({LogRow{block + " ", block, block, 1}, LogRow{block + " ", "", block, 2},
                    LogRow{block + " ", "", block, 4}, LogRow{block + " ", "", "xyz", 0},
                    LogRow{block + " ", "", block, 3}},
                   0, 1100);
    state.set_sel_start_row(3);
    state.set_sel_start_col(0);
    state.set_sel_end_row(3);
    state.set_sel_end_col(6);
    struct Probe {
        const char* what;
        int row, column;
        int dy; // from the row's middle
        const char* day;
        const char* night;
    };
    const std::vector<Probe> probes = {
        {"time", 0, 0, 0, "#008000", "#3FBF78"},
        {"Core0 prefix", 0, 4, 0, "#800080", "#C3A6FF"},
        {"text", 0, 7, 0, "#000000", "#5CCC8C"},
        {"Core1 prefix", 1, 0, 0, "#008080", "#6FF3FF"},
        {"prefix on the hovered row", 2, 0, 0, "#808000", "#D4C24A"},
        {"hovered row", 2, 30, 0, "#E3F1E7", "#0F2A1C"},
        {"selected own prefix", 3, 0, 0, "#808080", "#9FDCB8"},
        {"band above a lowercase letter", 3, 4, -8, "#A9D8BA", "#1D5A3A"},
        {"channel 3 prefix", 4, 0, 0, "#000000", "#5CCC8C"},
    };
    for (bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        state.set_day_theme(day);
        QTest::mouseMove(window, at_visible_row(2, 30));
        settle();
        const QImage frame = window->grabWindow();
        for (const Probe& p : probes) {
            const QPoint at = at_visible_row(p.row, p.column) + QPoint(0, p.dy);
            EXPECT_EQ(frame.pixelColor(at), QColor(day ? p.day : p.night)) << p.what;
        }
        // Past the band and off the hovered row, the screen shows through.
        const QColor past_band = frame.pixelColor(at_visible_row(3, 30) + QPoint(0, -8));
        EXPECT_NE(past_band, QColor(day ? "#A9D8BA" : "#1D5A3A"));
        EXPECT_NE(past_band, QColor(day ? "#E3F1E7" : "#0F2A1C"));
    }
}

// The rows draw the panel's screen under themselves, so that the renderer need not paint it
// beneath them: where no row draws, the frame must be what the panel's own screen shows with
// the rows' item hidden, in both themes, with the horizontal bar's strip and without it. (At
// the screen's rounded corners the glow is blended once instead of twice, which may round a
// channel one step apart.)
TEST_F(LogListTest, RowsDrawTheScreenAsThePanelDrawsIt)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* canvas = item("logCanvas");
    // In each theme the horizontal bar comes and goes, moving the rows area over the screen.
    for (bool day : {true, false}) {
        state.set_day_theme(day);
        for (const std::string& text : {std::string("short"), std::string(100, 'w'), std::string("short")}) {
            SCOPED_TRACE(std::to_string(text.size()) + (day ? " day" : " night"));
            view.clear();
            view.take_rows({LogRow{"", "", text, 0}}, 0, 1100);
            state.set_sel_start_row(-1);
            settle();
            // Below the one row: nothing but the screen.
            const QRectF shown = canvas->mapRectToScene(QRectF(0, 0, canvas->width(), canvas->height()));
            const QRect below = shown.toAlignedRect().adjusted(0, 19, 0, 0);
            const QImage with_rows = window->grabWindow().copy(below);
            canvas->setVisible(false);
            settle();
            const QImage screen_alone = window->grabWindow().copy(below);
            canvas->setVisible(true);
            ASSERT_EQ(with_rows.size(), screen_alone.size());
            int worst = 0;
            for (int y = 0; y < with_rows.height(); ++y)
                for (int x = 0; x < with_rows.width(); ++x) {
                    const QColor a = with_rows.pixelColor(x, y);
                    const QColor b = screen_alone.pixelColor(x, y);
                    worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                      std::abs(a.blue() - b.blue())});
                }
            EXPECT_LE(worst, 1);
        }
    }
}

// The rows' painter keeps glyph images and the screen's glow from frame to frame: after new
// rows, a scroll, a move of the pointer and a new selection, the frame must be what drawing
// every row afresh gives (here after switching the theme there and back).
TEST_F(LogListTest, RowsAfterChangesLookAsIfDrawnAfresh)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    std::vector<LogRow> rows;
    for (int i = 0; i < 14; ++i)
        rows.push_back(LogRow{i % 2 ? "[Core0] " : "", "12:00:00.000", "row " + std::to_string(i) + " WgjpQ|{}",
                              static_cast<std::uint8_t>(i % 2)});
    view.take_rows(std::move(rows), 0, 1100);
    settle();
    QTest::mouseMove(window, at_visible_row(3, 20));
    settle();
    (void)window->grabWindow();
    auto fresh = [&] {
        state.set_day_theme(!state.day_theme());
        settle();
        (void)window->grabWindow();
        state.set_day_theme(!state.day_theme());
        settle();
        return window->grabWindow();
    };
    const std::vector<std::function<void()>> steps = {
        [&] {
            view.take_rows({LogRow{"", "12:00:01.000", "new one", 0}, LogRow{"[Core0] ", "", "new two", 1}}, 0, 1100);
        },
        [&] { wheel(at_visible_row(3, 20), QPoint(0, 120)); }, // three rows up
        [&] { QTest::mouseMove(window, at_visible_row(5, 20)); },
        [&] {
            state.set_sel_start_row(8);
            state.set_sel_start_col(3);
            state.set_sel_end_row(9);
            state.set_sel_end_col(7);
        },
        [&] {
            view.take_rows({LogRow{"", "", "trimmed below the limit", 0}}, 0, 12);
        },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        settle();
        const QImage kept = window->grabWindow();
        EXPECT_EQ(kept, fresh());
    }
}

// The rows area in whole 19 px rows, bottom-aligned, and the vertical bar's track and thumb
// (in the panel's coordinates), for panels of a few heights and logs of a few lengths, the
// view following the end.
TEST_F(LogListTest, RowsAreaAndVerticalBarFollowThePanelAndTheRows)
{
    ASSERT_NE(window, nullptr);
    struct Case {
        double height;
        int rows;
        QRectF list;
        bool bar;
        double thumb_length, thumb_position; // along the track
    };
    const Case cases[] = {
        {200, 0, {3, 7, 380, 190}, false, 0, 0},        // 194 px: ten rows, 4 px spare above
        {106, 0, {3, 8, 380, 95}, false, 0, 0},         // 100 px: five rows, 5 px above
        {16, 0, {3, -6, 380, 19}, false, 0, 0},         // 10 px: still one row, its top cut off
        {200, 10, {3, 7, 380, 190}, false, 0, 0},       // rows that fit: no bar
        {200, 11, {3, 7, 380, 190}, true, 172.7, 17.3}, // one row more: 190 × 190 / 209
        {472, 48, {3, 13, 380, 456}, true, 231, 231},   // 462 × 456 / 912
        {200, 1000, {3, 7, 380, 190}, true, 24, 166},   // never shorter than 24
        {20, 1000, {3, -2, 380, 19}, true, 10, 0},      // unless the track is
    };
    int rows = 0;
    for (const Case& c : cases) { // the rows only grow
        SCOPED_TRACE(testing::Message() << c.height << " px, " << c.rows << " rows");
        add_rows(rows, c.rows);
        rows = c.rows;
        panel()->setSize(QSizeF(400, c.height));
        settle();
        EXPECT_EQ(in_panel(item("logList")), c.list);
        QQuickItem* bar = item("logVerticalBar");
        ASSERT_EQ(bar->isVisible(), c.bar);
        if (!c.bar)
            continue;
        EXPECT_EQ(in_panel(bar), QRectF(384, 5, 12, c.height - 10));
        QQuickItem* thumb = item_in(bar, "thumb");
        EXPECT_NEAR(thumb->height(), c.thumb_length - 2, 0.05);
        EXPECT_NEAR(thumb->y(), c.thumb_position + 1, 0.05);
        EXPECT_EQ(thumb->x(), 3); // 6 px thin, centred in the 12 px track
        EXPECT_EQ(thumb->width(), 6);
    }
}

// Following the end puts the last row at the bottom (100 rows in ten: 1710 px down), or
// leaves a log that fits at its top; the moves are not the user's, so nothing is reported.
TEST_F(LogListTest, FollowingTheEndScrollsToTheLastRow)
{
    ASSERT_NE(window, nullptr);
    struct Case {
        double height;
        int rows;
        double offset;
    };
    int rows = 0;
    for (const Case& c : {Case{200, 5, 0}, Case{200, 100, 1710}, Case{106, 100, 1805}, Case{472, 100, 1444}}) {
        add_rows(rows, c.rows);
        rows = c.rows;
        panel()->setSize(QSizeF(400, c.height));
        EXPECT_TRUE(offset_becomes(c.offset)) << c.height << " px, " << c.rows << " rows: " << offset();
    }
    // Turning auto-scroll off leaves the view where it is.
    state.set_autoscroll(false);
    panel()->setSize(QSizeF(400, 200));
    settle();
    EXPECT_DOUBLE_EQ(offset(), 1444);
    state.set_autoscroll(true);
    EXPECT_TRUE(offset_becomes(1710)) << offset();
    EXPECT_TRUE(take().empty());
}

// While the view does not follow, the thumb shows where it is; while it follows, the thumb
// stays at the end even before the view has caught up with new rows.
TEST_F(LogListTest, ThumbShowsTheOffsetWhilePaused)
{
    ASSERT_NE(window, nullptr);
    add_rows(0, 100);
    ASSERT_TRUE(offset_becomes(1710));
    QQuickItem* thumb = item_in(item("logVerticalBar"), "thumb");
    EXPECT_DOUBLE_EQ(thumb->y(), 190 - 24 + 1);
    state.set_autoscroll(false);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at_visible_row(0));
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(thumb->y(), 1);
    for (int i = 0; i < 45; ++i) // 45 rows of the 90 there are to scroll
        QTest::keyClick(window, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(offset(), 855);
    EXPECT_DOUBLE_EQ(thumb->y(), (190 - 24) * 0.5 + 1);
    state.set_autoscroll(true);
    EXPECT_DOUBLE_EQ(thumb->y(), 190 - 24 + 1);
}

// A press beside the thumb pages by a view and a drag moves on from there; the moves are
// reported like any scroll, so moving up pauses auto-scroll. The vertical bar takes only the
// vertical wheel.
TEST_F(LogListTest, VerticalBarPagesDragsAndTakesTheWheel)
{
    ASSERT_NE(window, nullptr);
    add_rows(0, 100); // track 190, thumb 24, range 1710
    ASSERT_TRUE(offset_becomes(1710));
    state.set_autoscroll(false);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at_visible_row(0));
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    take();

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, on_track("logVerticalBar", 150));
    EXPECT_DOUBLE_EQ(offset(), 190);
    QTest::mouseMove(window, on_track("logVerticalBar", 150 + 83)); // half of the thumb's travel of 166
    EXPECT_DOUBLE_EQ(offset(), 190 + 855);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, on_track("logVerticalBar", 150 + 83));
    EXPECT_EQ(take(), (std::vector<Report>{{"scroll_a", {0, 0, 1}}, {"scroll_a", {0, 0, 1}}}));

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, on_track("logVerticalBar", 5));
    EXPECT_DOUBLE_EQ(offset(), 190 + 855 - 190);
    EXPECT_EQ(take(), (std::vector<Report>{{"scroll_a", {1, 0, 1}}}));

    const QPointF over_bar = on_track("logVerticalBar", 180);
    wheel(over_bar, QPoint(-120, 0)); // sideways: not the vertical bar's
    EXPECT_DOUBLE_EQ(offset(), 855);
    wheel(over_bar, QPoint(0, -120)); // one notch down: three rows
    EXPECT_DOUBLE_EQ(offset(), 855 + 57);
    EXPECT_EQ(take(), (std::vector<Report>{{"scroll_a", {0, 0, 1}}}));

    // Under the pointer the thumb widens from 6 to 8 px, still centred; it thins again after.
    QQuickItem* thumb = item_in(item("logVerticalBar"), "thumb");
    QTest::mouseMove(window, on_track("logVerticalBar", 100));
    ASSERT_TRUE(eventually([&] { return thumb->width() == 8.0; }, 2000))
        << "still " << testing::PrintToString(thumb->width());
    EXPECT_EQ(thumb->x(), 2);
    QTest::mouseMove(window, at_visible_row(3));
    ASSERT_TRUE(eventually([&] { return thumb->width() == 6.0; }, 2000))
        << "still " << testing::PrintToString(thumb->width());

    // On a track no longer than its thumb a drag moves nothing.
    panel()->setSize(QSizeF(400, 20));
    settle();
    const double before = offset();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, on_track("logVerticalBar", 5));
    QTest::mouseMove(window, on_track("logVerticalBar", 9));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, on_track("logVerticalBar", 9));
    EXPECT_DOUBLE_EQ(offset(), before);
}

// A row wider than the view brings the horizontal bar, whose strip costs the rows area 14 px
// (here a row). With that row at the top of the log the bar must stay: the rows the width is
// taken from are those the view would show without the bar, which still hold it.
TEST_F(LogListTest, HorizontalBarStaysForTheWideRowItPushedOut)
{
    ASSERT_NE(window, nullptr);
    std::vector<LogRow> rows{LogRow{"", "", std::string(100, 'w'), 0}};
    for (int i = 1; i < 10; ++i)
        rows.push_back(LogRow{"", "", "row " + std::to_string(i), 0});
    view.take_rows(std::move(rows), 0, 1100);
    settle();
    QQuickItem* bar = item("logHorizontalBar");
    int shown_or_hidden = 0;
    QObject::connect(bar, &QQuickItem::visibleChanged, [&] { ++shown_or_hidden; });
    settle();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(shown_or_hidden, 0);
    EXPECT_EQ(in_panel(item("logList")), QRectF(3, 3 + 9, 380, 171)); // 180 px: nine rows
    EXPECT_EQ(in_panel(bar), QRectF(5, 3 + 181, 376, 12));
    EXPECT_DOUBLE_EQ(offset(), 19); // the wide row is just above the view
    const double range = 8 + 100 * char_width() - 380;
    EXPECT_NEAR(item_in(bar, "thumb")->width(), 376 * 380 / (range + 380) - 2, 0.01);

    // A vertical wheel over the horizontal bar scrolls sideways; the left end is the limit.
    wheel(on_track("logHorizontalBar", 100), QPoint(0, -120));
    EXPECT_DOUBLE_EQ(h_offset(), std::min(57.0, range));
    wheel(on_track("logHorizontalBar", 100), QPoint(0, 1200));
    EXPECT_DOUBLE_EQ(h_offset(), 0);
    // A press right of the thumb pages by the view's width, up to the end.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, on_track("logHorizontalBar", 370));
    EXPECT_DOUBLE_EQ(h_offset(), std::min(380.0, range));

    // The content shrinks under the offset: it is clamped back, the bar goes and the strip
    // returns to the rows.
    view.clear();
    view.take_rows({LogRow{"", "", "short", 0}}, 0, 1100);
    settle();
    EXPECT_DOUBLE_EQ(h_offset(), 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(in_panel(item("logList")), QRectF(3, 7, 380, 190));
}

// The wheel over the rows: a sideways turn (a tilt wheel, a sideways swipe) scrolls sideways
// with or without Shift; Shift turns a plain vertical turn sideways and keeps a sideways one
// from also scrolling the rows.
TEST_F(LogListTest, TheWheelOverTheRowsScrollsAsItsTurnAndShiftSay)
{
    ASSERT_NE(window, nullptr);
    std::vector<LogRow> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back(LogRow{"", "", std::string(200, 'w'), 0});
    view.take_rows(std::move(rows), 0, 1100);
    settle();
    state.set_autoscroll(false);
    struct Case {
        const char* what;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        double sideways; // pixels the view moves right
        double down;     // pixels the view moves down
    };
    const Case cases[] = {
        {"down", {0, -120}, Qt::NoModifier, 0, 57},
        {"down with Shift", {0, -120}, Qt::ShiftModifier, 57, 0},
        {"sideways", {-120, 0}, Qt::NoModifier, 57, 0},
        {"sideways with Shift", {-120, 0}, Qt::ShiftModifier, 57, 0},
        {"both", {-120, -120}, Qt::NoModifier, 57, 57},
        {"both with Shift", {-120, -120}, Qt::ShiftModifier, 57, 0},
        {"back and up", {120, 120}, Qt::NoModifier, -57, -57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log()->setProperty("offset_x", 100.0);
        log()->setProperty("offset_y", 100.0);
        wheel(at_visible_row(3, 20), c.angle, c.modifiers);
        settle();
        EXPECT_DOUBLE_EQ(h_offset(), 100 + c.sideways);
        EXPECT_DOUBLE_EQ(offset(), 100 + c.down);
    }
}

// At the row limit a new row replaces the oldest and the count stays: the rows only change.
// A wide row arriving so still brings the horizontal bar, and its going takes the bar away.
TEST_F(LogListTest, HorizontalBarFollowsRowsThatReplaceOthersAtTheLimit)
{
    ASSERT_NE(window, nullptr);
    std::vector<LogRow> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back(LogRow{"", "", "row " + std::to_string(i), 0});
    view.take_rows(std::move(rows), 0, 12);
    settle();
    QQuickItem* bar = item("logHorizontalBar");
    ASSERT_FALSE(bar->isVisible());
    view.take_rows({LogRow{"", "", std::string(100, 'w'), 0}}, 0, 12);
    settle();
    ASSERT_EQ(view.model()->size(), 12U);
    EXPECT_TRUE(bar->isVisible());
    std::vector<LogRow> short_rows;
    for (int i = 0; i < 12; ++i)
        short_rows.push_back(LogRow{"", "", "short " + std::to_string(i), 0});
    view.take_rows(std::move(short_rows), 0, 12);
    settle();
    EXPECT_FALSE(bar->isVisible());
}

// A board on the wrong baud rate sends 64 KiB without a line feed. The row draws only the
// columns in view (at most a view's width and a margin each side), placed where they belong,
// while scrolling sideways, selecting and the band still reach every column.
TEST_F(LogListTest, LongRowsDrawOnlyTheColumnsInView)
{
    ASSERT_NE(window, nullptr);
    std::string flood(65536, ' ');
    for (std::size_t i = 0; i < flood.size(); ++i)
        flood[i] = static_cast<char>('a' + i % 26);
    view.take_rows({LogRow{"[Core0] ", "12:00:00.000", flood, 1}, LogRow{"", "", "short", 0}}, 0, 1100);
    settle();
    const double w = char_width();
    // The columns in view and one either side.
    const auto most_drawn = static_cast<qsizetype>(380 / w) + 3;
    auto* canvas = qobject_cast<LogCanvas*>(item("logCanvas"));
    ASSERT_NE(canvas, nullptr);

    std::vector<LogCanvas::Piece> pieces = canvas->drawn_pieces(0);
    ASSERT_EQ(pieces.size(), 3U); // time, prefix, line
    EXPECT_LE(pieces[2].text.size(), most_drawn);
    EXPECT_EQ(pieces[2].text.left(10), QString::fromLatin1(flood.substr(0, 10)));
    EXPECT_DOUBLE_EQ(pieces[2].x, 8 + 22 * w); // after "12:00:00.000  [Core0] "

    // Sideways to the end: the last columns, at their own place; the time, the prefix and
    // the short row are far left.
    const double range = 8 + (22 + 65536) * w - 380;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at_visible_row(0)); // focus
    wheel(at_visible_row(0), QPoint(0, -120 * 10000), Qt::ShiftModifier);
    settle();
    EXPECT_DOUBLE_EQ(h_offset(), range);
    pieces = canvas->drawn_pieces(0);
    ASSERT_EQ(pieces.size(), 1U);
    const QString shown = pieces[0].text;
    EXPECT_LE(shown.size(), most_drawn);
    EXPECT_TRUE(shown.endsWith(QString::fromLatin1(flood.substr(flood.size() - 10))));
    EXPECT_NEAR(pieces[0].x + static_cast<double>(shown.size()) * w, 380, 0.01);
    EXPECT_TRUE(canvas->drawn_pieces(1).empty());

    // A press there is a press on the row's true column.
    take();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at_visible_row(0, 3));
    const std::vector<Report> seen = take();
    ASSERT_FALSE(seen.empty());
    const double column = (3 + 0.25) * w + range; // the pointer's x in the row, less the margin
    EXPECT_EQ(seen.front(), (Report{"pressed", {0, static_cast<int>(std::lround(column / w)), 0}}));

    // The band of a selection at the end of the row lies under those columns.
    state.set_sel_start_row(0);
    state.set_sel_start_col(65500);
    state.set_sel_end_row(0);
    state.set_sel_end_col(65558);
    settle();
    const QRectF band = canvas->band_of(0);
    EXPECT_NEAR(band.x(), 8 + 65500 * w - range, 1);
    EXPECT_NEAR(band.width(), 58 * w, 1);
}

// A row wider than the view shows its whole line in a tip 600 ms after the pointer came onto
// it. Leaving the row, a key, a press or a scroll hides it; a row that fits shows none.
TEST_F(LogListTest, WideRowShowsItsTipAfterTheDelay)
{
    ASSERT_NE(window, nullptr);
    const std::string long_text(120, 'L');
    view.take_rows({LogRow{"[Core0] ", "12:00:00.000", long_text, 1}, LogRow{"", "", "fits", 0}}, 0, 1100);
    settle();
    QObject* delay = child_in<QObject>(log(), "logTipDelay");
    EXPECT_EQ(delay->property("interval").toInt(), 600);
    QQuickItem* tip = item("logRowTip");
    auto fire = [&] { QMetaObject::invokeMethod(delay, "triggered"); };
    auto hover = [&](int k, int x = 40) {
        QTest::mouseMove(window, QPoint(x, at_visible_row(k).y()));
        settle();
    };

    log()->forceActiveFocus();
    // The wide row brings the horizontal bar: nine rows, 9 px below the screen's top, so the
    // pointer is at (37, 4) in the rows area.
    hover(0);
    EXPECT_TRUE(delay->property("running").toBool());
    EXPECT_FALSE(tip->isVisible());
    fire();
    ASSERT_TRUE(tip->isVisible());
    QQuickItem* frame = item_in(tip, "logRowTipFrame");
    // 12 + 1 + 8 + 120 columns do not fit in 380 - 8: the tip is 372 wide, wrapped, below the
    // anchor and moved left to end at the right edge.
    EXPECT_DOUBLE_EQ(frame->width(), 372);
    EXPECT_DOUBLE_EQ(frame->x(), 380 - 372);
    EXPECT_DOUBLE_EQ(frame->y(), 4 + 20);
    QQuickItem* text = item_in(tip, "logRowTipText");
    EXPECT_EQ(text->property("text").toString(), QString::fromLatin1("12:00:00.000 [Core0] " + long_text));
    EXPECT_GT(frame->height(), 19 * 2);
    fire(); // once shown, the delay stops
    EXPECT_FALSE(delay->property("running").toBool());

    // New rows below leave it; a trim that shifts the rows under it hides it.
    view.take_rows({LogRow{"", "", "new", 0}}, 0, 1100);
    settle();
    EXPECT_TRUE(tip->isVisible());
    view.take_rows({LogRow{"", "", "newer", 0}}, 0, 3);
    settle();
    EXPECT_FALSE(tip->isVisible());
    view.clear();
    view.take_rows({LogRow{"[Core0] ", "12:00:00.000", long_text, 1}, LogRow{"", "", "fits", 0}}, 0, 1100);
    settle();
    hover(1);
    hover(0);
    fire();
    EXPECT_TRUE(tip->isVisible());

    hover(1); // a row that fits: the tip goes and nothing waits
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(delay->property("running").toBool());

    hover(0);
    fire();
    EXPECT_TRUE(tip->isVisible());
    QTest::keyClick(window, Qt::Key_Shift);
    EXPECT_FALSE(tip->isVisible());

    hover(1);
    hover(0);
    fire();
    EXPECT_TRUE(tip->isVisible());
    wheel(at_visible_row(0), QPoint(0, -120), Qt::ShiftModifier); // sideways
    settle();
    EXPECT_FALSE(tip->isVisible());

    hover(1);
    hover(0, 60);
    fire();
    EXPECT_TRUE(tip->isVisible());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(60, at_visible_row(0).y()));
    EXPECT_FALSE(tip->isVisible());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(60, at_visible_row(0).y()));
}

// At the row limit a new row moves every line up a row without scrolling the view: the tip
// whose row now holds another line hides, and one whose row still holds its line stays.
TEST_F(LogListTest, TipHidesWhenItsRowTakesAnotherLineInPlace)
{
    ASSERT_NE(window, nullptr);
    const std::string long_text(120, 'L');
    view.take_rows({LogRow{"", "", long_text, 0}, LogRow{"", "", long_text, 0}}, 0, 2);
    settle();
    QObject* delay = child_in<QObject>(log(), "logTipDelay");
    QQuickItem* tip = item("logRowTip");
    const double offset_y = log()->property("offset_y").toDouble();
    QTest::mouseMove(window, QPoint(40, at_visible_row(0).y()));
    settle();
    QMetaObject::invokeMethod(delay, "triggered");
    ASSERT_TRUE(tip->isVisible());

    // Row 0 takes the line that was below it, the same line: it still holds what the tip shows.
    view.take_rows({LogRow{"", "", std::string(120, 'M'), 0}}, 0, 2);
    settle();
    ASSERT_EQ(log()->property("offset_y").toDouble(), offset_y);
    EXPECT_TRUE(tip->isVisible());

    view.take_rows({LogRow{"", "", "short", 0}}, 0, 2);
    settle();
    ASSERT_EQ(view.model()->size(), 2U);
    ASSERT_EQ(log()->property("offset_y").toDouble(), offset_y);
    EXPECT_FALSE(tip->isVisible());
}

// With the pointer resting on the rows, a change is drawn in one frame, also when it brings or
// takes away the horizontal bar: the hover that each frame sends again to the item under the
// pointer must ask for nothing more. A hidden tip following the hovered row used to.
TEST_F(LogListTest, EachChangeUnderTheRestingPointerTakesOneFrame)
{
    ASSERT_NE(window, nullptr);
    add_rows(0, 30);
    settle();
    QTest::mouseMove(window, at_visible_row(3));
    settle();
    int frames = 0;
    QObject::connect(
        window, &QQuickWindow::afterFrameEnd, window, [&] { ++frames; }, Qt::DirectConnection);
    // Waits until the window has drawn no frame for 100 ms (3 s at most): whatever a change
    // asks for is drawn by then, the next frame close behind the one before.
    const auto wait_until_still = [&] {
        QElapsedTimer total, still;
        total.start();
        still.start();
        int seen = frames;
        while (total.elapsed() < 3000) {
            QTest::qWait(10);
            if (frames != seen) {
                seen = frames;
                still.restart();
            } else if (still.elapsed() >= 100) {
                return;
            }
        }
        ADD_FAILURE() << "the window never stood still";
    };
    auto frames_for = [&](std::vector<LogRow> rows) {
        wait_until_still();
        frames = 0;
        view.take_rows(std::move(rows), 0, 1100);
        // One pass over the posted events, all that may come before the frame is due, already
        // leaves the view at the end, also when the change brought or took away the bar and so
        // moved the end; else a busy machine can draw a frame off the end first, then one more.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(offset(), log()->property("vertical_range").toDouble());
        EXPECT_TRUE(QTest::qWaitFor([&] { return frames > 0; }, 3000));
        wait_until_still();
        return frames;
    };
    const std::string wide(120, 'W');
    std::vector<LogRow> short_rows(12, LogRow{"", "", "short", 0});
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(frames_for({LogRow{"", "", wide, 0}}), 1) << "the bar comes, round " << round;
        EXPECT_FALSE(item("logRowTip")->isVisible());
        EXPECT_EQ(frames_for({LogRow{"", "", "narrow", 0}}), 1) << "the bar stays, round " << round;
        EXPECT_EQ(frames_for(short_rows), 1) << "the bar goes, round " << round;
    }
    ASSERT_TRUE(item("logVerticalBar")->isVisible());
}

// A right press opens the menu with its corner 3 px up and left of the pointer, kept inside
// the rows; each entry closes it and raises its callback once; a second right press leaves
// one menu, at the new place. The right press selects nothing. Escape closes the menu alone,
// as it does every other popup, and leaves the keys with the log.
TEST_F(LogListTest, ContextMenuOpensInsideTheRowsAndRaisesEachCallbackOnce)
{
    ASSERT_NE(window, nullptr);
    add_rows(0, 5);
    settle();
    int copies = 0, clears = 0;
    state.handlers().copy_selection = [&] { ++copies; };
    state.handlers().clear_log = [&] { ++clears; };
    auto menu = [&] {
        QQuickItem* copy = maybe_item("logMenuCopy");
        return copy == nullptr ? nullptr : copy->parentItem();
    };
    struct Case {
        QPoint press;   // in the rows area
        QPointF corner; // in the panel
    };
    // Rows area at (3, 7) of the panel, 380 × 190: x ≤ 380 - 160, y ≤ 4 + 190 - 64.
    for (const Case& c : {Case{{50, 30}, {50, 34}}, Case{{370, 30}, {220, 34}}, Case{{50, 185}, {50, 130}}}) {
        const QPoint at = c.press + QPoint(3, 7);
        QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, at);
        settle();
        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(in_panel(menu()).topLeft(), c.corner) << c.press.x() << ", " << c.press.y();
        EXPECT_EQ(in_panel(menu()).size(), QSizeF(160, 54));
    }
    int menus = 0;
    for (QQuickItem* i : visual_descendants(window->contentItem()))
        menus += i->objectName() == QLatin1String("logMenuCopy") ? 1 : 0;
    EXPECT_EQ(menus, 1);
    // Each right press selected nothing; each release still reported the view's position.
    EXPECT_EQ(take(), std::vector<Report>(3, Report{"viewport", {1, 0}}));

    click_centre(window, item("logMenuClear"));
    settle();
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(clears, 1);
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QPoint(60, 40));
    settle();
    ASSERT_NE(maybe_item("logMenuCopy"), nullptr);
    EXPECT_EQ(item("logMenuCopy")->y(), 3);
    EXPECT_EQ(item("logMenuClear")->y(), 27);
    click_centre(window, item("logMenuCopy"));
    settle();
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(clears, 1);

    int resumes = 0;
    state.handlers().resume_autoscroll = [&] { ++resumes; };
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QPoint(60, 40));
    settle();
    ASSERT_NE(menu(), nullptr);
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_EQ(menu(), nullptr) << "Escape left the menu open";
    EXPECT_EQ(resumes, 0);
    EXPECT_TRUE(log()->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(copies + clears, 2);
}

// The rows are painted where the window is painted, only within the region the renderer
// repaints: what lies over them there and is not repainted must stay whole. With the menu
// open over the rows, moving between its entries repaints only the entries, and
// closing the menu only where it was; each time the window's own image must be what
// painting the whole window afresh gives.
TEST_F(LogListTest, RowsRepaintedInPartLeaveWhatLiesOverThemWhole)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    std::vector<LogRow> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back(LogRow{"[Core0] ", "12:00:00.000", "row " + std::to_string(i) + " WgjpQ|{}", 1});
    view.take_rows(std::move(rows), 0, 1100);
    settle();
    // Lets the window draw a frame of its own after `step`, and gives the image it shows.
    auto shown_after = [&](const std::function<void()>& step) {
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        step();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !swapped.isEmpty(); }, 2000));
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    auto afresh = [&] { return window->grabWindow().convertToFormat(QImage::Format_RGB32); };
    // A frame of the window's own after a whole-window paint, so that the next repaints only
    // what changes.
    auto back_to_own_frames = [&] { (void)shown_after([&] { item("logCanvas")->update(); }); };
    back_to_own_frames();
    const QPoint at(60, 40);
    (void)shown_after([&] {
        QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, at);
    });
    ASSERT_NE(maybe_item("logMenuClear"), nullptr);
    const auto centre = [&](const char* name) {
        QQuickItem* entry = item(name);
        return entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint();
    };
    const QPoint copy_entry = centre("logMenuCopy");
    const QPoint clear_entry = centre("logMenuClear");
    const std::vector<std::function<void()>> steps = {
        [&] { QTest::mouseMove(window, clear_entry); },
        [&] { QTest::mouseMove(window, copy_entry); },
        [&] { QMetaObject::invokeMethod(log()->property("menu").value<QObject*>(), "close"); },
    };
    back_to_own_frames();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage shown = shown_after(steps[i]);
        EXPECT_EQ(shown, afresh());
        back_to_own_frames();
    }
    EXPECT_EQ(maybe_item("logMenuCopy"), nullptr);
}

// A screen reader finds the log as a list, in the window's tree, of the texts of the rows in
// view: each row's time, prefix and line in turn, those the row shows, each as all of its
// part however little of it is drawn. The texts follow the view as it scrolls.
TEST_F(LogListTest, ScreenReadersGetAListOfTheRowsTexts)
{
    ASSERT_NE(window, nullptr);
    const std::string long_text(500, 'z');
    // Then two blank board lines, with a time stamp and without.
    view.take_rows({LogRow{"[Core0] ", "12:00:00.000", long_text, 1}, LogRow{"", "", "plain", 0},
                    LogRow{"", "12:00:01.000", "", 0}, LogRow{"", "", "", 0}},
                   0, 1100);
    settle();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(item("logCanvas"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QString());
    // Reachable from the window: its parent lists it among its children.
    ASSERT_NE(list->parent(), nullptr);
    EXPECT_GE(list->parent()->indexOfChild(list), 0);

    // The second row has neither time nor prefix: only its line. A blank line is there as an
    // empty text, so a reader meets its row.
    const std::vector<QString> expected{
        "12:00:00.000", "[Core0] ", QString::fromLatin1(long_text), "plain", "12:00:01.000", "", ""};
    ASSERT_EQ(list->childCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* text = list->child(i);
        EXPECT_EQ(text->role(), QAccessible::StaticText);
        EXPECT_EQ(text->text(QAccessible::Name), expected[static_cast<std::size_t>(i)]);
        EXPECT_EQ(text->parent(), list);
        EXPECT_EQ(list->indexOfChild(text), i);
        EXPECT_EQ(text->childCount(), 0);
    }
    // The time begins at the rows' margin, on the first row, 19 px high, and the point in its
    // middle finds it; the line's text begins after "12:00:00.000  [Core0] ".
    const QPoint canvas_origin = window->mapToGlobal(item("logCanvas")->mapToScene(QPointF(0, 0)).toPoint());
    const QRect time = list->child(0)->rect();
    EXPECT_EQ(time.topLeft(), canvas_origin + QPoint(8, 0));
    EXPECT_EQ(time.height(), 19);
    EXPECT_EQ(list->childAt(time.center().x(), time.center().y()), list->child(0));
    EXPECT_EQ(list->child(2)->rect().x(), canvas_origin.x() + std::lround(8 + 22 * char_width()));
    EXPECT_EQ(list->child(3)->rect().y(), canvas_origin.y() + 19);

    // Forty rows, the view at the end: the texts are the last ten rows' lines.
    add_rows(2, 40);
    settle();
    ASSERT_EQ(list->childCount(), 10);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("row 30"));
    EXPECT_EQ(list->child(9)->text(QAccessible::Name), QStringLiteral("row 39"));
}

} // namespace
} // namespace kelvo
