// The log panel in the real main window: its frame, rows area and scroll bars where a user
// sees them, in both themes, and then with the real controller reading the board stand-in:
// the thumb of a hundred lines, scrolling that pauses and resumes auto-scroll, the context
// menu's "Clear Log" and the tip of a long line.
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/log_view/log_canvas.hpp"
#include "app/log_view/log_view.hpp"
#include "app/controller/controller.hpp"
#include "tests/app/support/controller_harness.hpp"
#include "tests/support/fake_board.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/ui/support/main_window_fixture.hpp"
#include "tests/ui/support/board_controller.hpp"

namespace kelvo {
namespace {

// Distance between two colours, the largest of the channel differences.
int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The colour `t` of the way from `a` to `b`.
QRgb mix(QRgb a, QRgb b, double t)
{
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

class LogPanelTest : public MainWindowFixture {
protected:
    QRectF rect(const char* name) { return window_rect(item(name)); }
    QQuickItem* thumb() { return item_in(item("logVerticalBar"), "thumb"); }
    double offset() { return item("logView")->property("offset_y").toDouble(); }
    int row_count() { return state.log_rows() == nullptr ? 0 : state.log_rows()->rowCount(); }
    // Shows the window over a log of a hundred rows, row i being row_of(i).
    void show_hundred_rows(const std::function<LogRow(int)>& row_of)
    {
        view.tag_filter_for_chip(0);
        state.set_log_rows(view.model());
        std::vector<LogRow> rows;
        for (int i = 0; i < 100; ++i)
            rows.push_back(row_of(i));
        view.take_rows(std::move(rows), 0, 1100);
        show_window();
    }

    LogView view;
};

// Where the panel, its rows and its bar lie at the window's two sizes, with a hundred rows.
TEST_F(LogPanelTest, RowsAreaAndBarAtBothWindowSizes)
{
    ASSERT_NO_FATAL_FAILURE(show_hundred_rows([](int i) {
        return LogRow{"", "12:00:00.000", "line " + std::to_string(i), 0};
    }));

    struct Case {
        int width, height;
        QRectF panel;
        double rows_height, rows_top; // whole rows, bottom-aligned in the screen
    };
    // The main area's left area: 1180 (1152) × 472 (326) at (10, 80). Inside its 3 px frame
    // 466 (320) px are left: 24 (16) rows of 19.
    for (const Case& c :
         {Case{1200, 760, {10, 80, 1180, 472}, 456, 10}, Case{1172, 614, {10, 80, 1152, 326}, 304, 16}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        resize(c.width, c.height);
        ASSERT_TRUE(eventually([&] { return offset() == 1900 - c.rows_height; }, 2000))
            << "still " << testing::PrintToString(offset());
        EXPECT_EQ(rect("logPanel"), c.panel);
        const double area = c.panel.height() - 6;
        EXPECT_EQ(rect("logList"), QRectF(13, 83 + c.rows_top, c.panel.width() - 20, c.rows_height));
        EXPECT_EQ(rect("logVerticalBar"), QRectF(10 + c.panel.width() - 16, 85, 12, area - 4));
        EXPECT_FALSE(item("logHorizontalBar")->isVisible());
        const double track = area - 4;
        EXPECT_NEAR(thumb()->height(), track * c.rows_height / 1900 - 2, 1e-9);
        EXPECT_NEAR(thumb()->y(), track - track * c.rows_height / 1900 + 1, 1e-9);
    }
}

// The frame's bevel, ring and glowing screen, the bar's track and the blue thumb, in both
// themes (the thumb is the same blue in both).
TEST_F(LogPanelTest, FrameAndThumbColoursInBothThemes)
{
    // Rows a column wide: the screen's middle stays clear.
    ASSERT_NO_FATAL_FAILURE(show_hundred_rows([](int) { return LogRow{"", "", "x", 0}; }));
    ASSERT_TRUE(eventually([&] { return offset() == 1900 - 456; }, 2000))
        << "still " << testing::PrintToString(offset());

    struct Look {
        bool day;
        QRgb bevel_top, bevel_bottom, ring, centre, edge, track;
    };
    const QRectF panel = rect("logPanel");
    const QRectF bar = rect("logVerticalBar");
    const QRectF grip = window_rect(thumb());
    for (const Look& look : {Look{true, 0xFF9A9FA6, 0xFFFFFFFF, 0xFF7D8A82, 0xFFFFFFFF, 0xFFEEF3EF, 0xFFE4E8EB},
                             Look{false, 0xFF17181A, 0xFF6B6F76, 0xFF020403, 0xFF0B1F15, 0xFF040A07, 0xFF050A07}}) {
        SCOPED_TRACE(look.day ? "day" : "night");
        set_day(look.day);
        const QImage frame = grab();
        auto at = [&](double x, double y) { return frame.pixel(static_cast<int>(x), static_cast<int>(y)); };
        const double mid_x = panel.x() + panel.width() / 2;
        const double mid_y = panel.y() + panel.height() / 2;
        EXPECT_LE(distance(at(mid_x, panel.top()), look.bevel_top), 2);
        EXPECT_LE(distance(at(mid_x, panel.bottom() - 1), look.bevel_bottom), 2);
        EXPECT_LE(distance(at(panel.x() + 1, mid_y), look.ring), 1);
        EXPECT_LE(distance(at(panel.x() + 2, mid_y), look.ring), 1);
        EXPECT_LE(distance(at(mid_x, mid_y), look.centre), 1);
        // Near the screen's corner: almost all the way out to the edge colour.
        EXPECT_LE(distance(at(panel.x() + 4, panel.y() + 4), look.edge), 2);
        // The track above the thumb (nearly opaque over the screen), and the thumb's middle:
        // halfway across its left-to-right gradient.
        EXPECT_LE(distance(at(bar.center().x(), bar.top() + 20), look.track), 3);
        EXPECT_LE(distance(at(grip.center().x(), grip.center().y()), mix(0xFF3A75C4, 0xFF1B5198, 0.5)), 24);
        EXPECT_LE(distance(at(grip.left() + 1.5, grip.center().y()), 0xFF3A75C4), 24);
        EXPECT_GT(qBlue(at(grip.left() + 1.5, grip.center().y())), qBlue(at(grip.right() - 1.5, grip.center().y())));
    }
}

// The real controller with the board stand-in on the other end of the port.
class LogPanelWithBoardTest : public LogPanelTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(show_window());
        ASSERT_NO_FATAL_FAILURE(start_on_board(state, desktop, dir.path(), board.path(), *window, controller));
        state.port_open_clicked();
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.connected(); }, 5000));
    }
    void TearDown() override
    {
        if (controller)
            controller->shut_down();
    }
    // Sends lines "line <from>" ... and waits until the log shows them.
    void send_lines(int from, int to)
    {
        std::string text;
        for (int i = from; i < to; ++i)
            text += "line " + std::to_string(i) + "\r\n";
        ASSERT_TRUE(board.send_plain(text));
        ASSERT_TRUE(QTest::qWaitFor([&] { return row_count() == to; }, 5000)) << row_count();
        settle();
    }
    QPoint thumb_centre() { return scene_centre(thumb()); }

    TempDir dir;
    FakeBoard board;
    std::unique_ptr<Controller> controller;
};

TEST_F(LogPanelWithBoardTest, HundredLinesGiveAThumbThatScrollsAndPausesAutoScroll)
{
    send_lines(0, 100);
    ASSERT_TRUE(eventually([&] { return item("logVerticalBar")->isVisible(); }, 2000));
    // Track 462 px for 456 of 1900 px shown.
    EXPECT_NEAR(thumb()->height(), 462.0 * 456 / 1900 - 2, 1e-9);
    ASSERT_TRUE(eventually([&] { return offset() == 1900.0 - 456; }, 2000))
        << "still " << testing::PrintToString(offset());
    EXPECT_TRUE(state.autoscroll());

    // Dragging the thumb up scrolls up, and the controller pauses auto-scroll.
    const QPoint grab_at = thumb_centre();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grab_at);
    QTest::mouseMove(window, grab_at - QPoint(0, 100));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, grab_at - QPoint(0, 100));
    const double range = 1900 - 456;
    const double travel = 462 - 462.0 * 456 / 1900;
    EXPECT_NEAR(offset(), range - 100 * range / travel, 1e-6);
    EXPECT_FALSE(state.autoscroll());
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: paused (click to resume)");

    // Paused, new lines wait below; the view stays where the user left it (the list keeps
    // to whole pixels).
    const double left_at = offset();
    send_lines(100, 110);
    EXPECT_NEAR(offset(), left_at, 0.5);

    // Back to the end with the wheel: auto-scroll resumes and the view follows again.
    const QPointF over_rows = window_rect(item("logList")).center();
    QWheelEvent down(over_rows, window->mapToGlobal(over_rows), QPoint(), QPoint(0, -120 * 40), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &down);
    EXPECT_TRUE(state.autoscroll());
    EXPECT_EQ(state.autoscroll_text(), "Auto-scroll: ON");
    send_lines(110, 120);
    ASSERT_TRUE(eventually([&] { return offset() == 120 * 19.0 - 456; }, 2000))
        << "still " << testing::PrintToString(offset());
}

// One Up at the end of the log moves the view one row up and pauses auto-scroll until the
// user is back at the end: the key's release does not count one row above the end as the end.
TEST_F(LogPanelWithBoardTest, OneUpAtTheEndStaysUpUntilDown)
{
    send_lines(0, 100);
    const double end = 1900.0 - 456;
    ASSERT_TRUE(eventually([&] { return offset() == end; }, 2000)) << "still " << testing::PrintToString(offset());
    item("logView")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Up);
    settle();
    EXPECT_EQ(offset(), end - 19);
    EXPECT_FALSE(state.autoscroll());
    // A new line leaves the view where it is: two rows above the end now.
    send_lines(100, 101);
    EXPECT_EQ(offset(), end - 19);
    QTest::keyClick(window, Qt::Key_Down);
    settle();
    EXPECT_FALSE(state.autoscroll());
    QTest::keyClick(window, Qt::Key_Down);
    settle();
    EXPECT_TRUE(state.autoscroll());
    EXPECT_EQ(offset(), end + 19);
}

// A letter with a combining accent is one character on screen and one column: dragging over
// "XYZ" after it bands exactly the glyphs the pointer went over, and copies them.
TEST_F(LogPanelWithBoardTest, CombiningAccentIsOneColumnForTheBandAndTheCopy)
{
    ASSERT_TRUE(board.send_plain("cafe\xCC\x81 XYZ\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row_count() == 1; }, 5000));
    settle();
    auto* rows = qobject_cast<LogCanvas*>(item("logCanvas"));
    ASSERT_NE(rows, nullptr);
    // Where the row's text is drawn, and where "X" starts and "Z" ends in it.
    const std::vector<LogCanvas::Piece> pieces = rows->drawn_pieces(0);
    ASSERT_FALSE(pieces.empty());
    const LogCanvas::Piece& line = pieces.back();
    ASSERT_TRUE(line.text.endsWith(QString::fromUtf8("cafe\xCC\x81 XYZ"))) << line.text.toStdString();
    const QFontMetricsF metrics(rows->font());
    const double x_start = line.x + metrics.horizontalAdvance(line.text.left(line.text.indexOf('X')));
    const double x_end = line.x + metrics.horizontalAdvance(line.text);
    const double w = item("logView")->property("char_width").toDouble();
    const double middle = 19.0 / 2;
    const QPoint from = rows->mapToScene(QPointF(x_start + 0.3 * w, middle)).toPoint();
    const QPoint to = rows->mapToScene(QPointF(x_end - 0.3 * w, middle)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
    settle();

    // The band, on the row's top line where no glyph reaches, starts at "X" and ends after "Z".
    const QImage frame = grab();
    const QColor band("#A9D8BA");
    const auto at = [&](double x) {
        const QPoint p = rows->mapToScene(QPointF(x, 1)).toPoint();
        return frame.pixelColor(p);
    };
    EXPECT_EQ(at(x_start + 1), band);
    EXPECT_NE(at(x_start - 2), band);
    EXPECT_EQ(at(x_end - 2), band);
    EXPECT_NE(at(x_end + 2), band);

    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "XYZ");
    EXPECT_EQ(state.status_text(), "Copied 3 character(s) to clipboard");
}

TEST_F(LogPanelWithBoardTest, ClearLogInTheContextMenuEmptiesTheView)
{
    send_lines(0, 30);
    const QPoint at = window_rect(item("logList")).center().toPoint();
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, at);
    settle();
    ASSERT_NE(maybe_item("logMenuClear"), nullptr);
    click(item("logMenuClear"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row_count() == 0; }, 5000));
    settle();
    EXPECT_EQ(maybe_item("logMenuClear"), nullptr);
    EXPECT_EQ(item("logView")->property("row_count").toInt(), 0);
    EXPECT_FALSE(item("logVerticalBar")->isVisible());
}

TEST_F(LogPanelWithBoardTest, LongLineShowsItsTip)
{
    const std::string long_line = "wifi: " + std::string(300, '=') + " end";
    ASSERT_TRUE(board.send_plain(long_line + "\r\nshort\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row_count() == 2; }, 5000));
    ASSERT_TRUE(eventually([&] { return item("logHorizontalBar")->isVisible(); }, 2000));
    // The pointer on the long row, the first of the two at the top of the rows.
    const QRectF rows = rect("logList");
    QTest::mouseMove(window, QPoint(200, static_cast<int>(rows.top()) + 9));
    QQuickItem* tip = item("logRowTip");
    EXPECT_FALSE(tip->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 5000));
    const QString shown = item_in(tip, "logRowTipText")->property("text").toString();
    EXPECT_TRUE(shown.endsWith(QString::fromStdString(long_line))) << shown.toStdString();
}

} // namespace
} // namespace kelvo
