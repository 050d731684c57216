// The status line of the real window, headless: its frame and items at the two reference
// sizes, how its stretching cells share the width, which status texts it draws, the eFuse
// progress, its colours in both themes and what a screen reader gets.
#include <gtest/gtest.h>

#include "tests/ui/support/lower_half_fixture.hpp"

namespace kelvo {
namespace {

class StatusLineTest : public LowerHalfFixture {
protected:
    // What a cell's content asks for, as the layout measures it (whole pixels).
    double natural_width(const char* name) { return std::ceil(item(name)->implicitWidth()); }
    bool message_drawn() { return item("statusText")->property("color").value<QColor>().alpha() > 0; }
};

TEST_F(StatusLineTest, FrameAndItemsStandWhereTheLayoutPutsThem)
{
    state.set_status_text("Scope stopped");
    show_window();
    for (const QSize size : {QSize(1200, 760), QSize(1172, 614)}) {
        resize(size.width(), size.height());
        const double w = size.width();
        const double top = row_top(BodyRow::Status, size.height());
        EXPECT_EQ(window_rect(item("statusLine")), QRectF(10, top, w - 20, 30));
        EXPECT_EQ(window_rect(item("statusBaseLine")), QRectF(13, top + 29, w - 26, 1));
        EXPECT_EQ(window_rect(item("connectionDot")), QRectF(20, top, 9, 30));
        EXPECT_EQ(window_rect(item_in(item("connectionDot"), "disc")), QRectF(20, top + 10.5, 9, 9));
        EXPECT_EQ(window_rect(item("connectionText")).x(), 36);
        // The auto-scroll button: at least 260 wide, 4 from the right end, at y 3.
        const QRectF button = window_rect(item("autoscrollButton"));
        EXPECT_EQ(button.width(), std::max(260.0, natural_width("autoscrollButton")));
        EXPECT_EQ(button.right(), w - 14);
        EXPECT_EQ(button.y(), top + 3);
        EXPECT_EQ(button.height(), 24);
        // The line counter keeps its natural width; the eFuse cell is 0 wide with its spacing
        // on both sides, so the message starts 24 after the counter.
        const QRectF counter = window_rect(item("lineCount"));
        EXPECT_EQ(counter.width(), natural_width("lineCount"));
        EXPECT_EQ(window_rect(item("statusText")).x(), counter.right() + 24);
        EXPECT_EQ(item("efuseProgressCell")->width(), 0);
        // The connection group, the message and the filler share the rest equally.
        const double group_extra = item("connectionGroup")->width() - 16 - natural_width("connectionText");
        const double message_extra = item("statusText")->width() - natural_width("statusText");
        EXPECT_NEAR(group_extra, message_extra, 0.01);
        EXPECT_NEAR(item("statusFiller")->width(), message_extra, 0.01);
    }
    // 90 more pixels give each stretching cell 30.
    const double filler = item("statusFiller")->width();
    const double message = item("statusText")->width();
    resize(1172 + 90, 614);
    EXPECT_NEAR(item("statusFiller")->width(), filler + 30, 0.01);
    EXPECT_NEAR(item("statusText")->width(), message + 30, 0.01);
}

TEST_F(StatusLineTest, TheStandingStatesAreNotDrawnButStillRead)
{
    show_window();
    struct Case {
        const char* text;
        bool drawn;
    };
    for (const Case& c :
         {Case{"Idle", false}, Case{"Connected", false}, Case{"Disconnected", false}, Case{"Idle.", true},
          Case{"connected", true}, Case{"CONNECTED", true}, Case{"", true}, Case{"Logging to /tmp/log/x.txt", true}}) {
        state.set_status_text(QString::fromUtf8(c.text));
        settle();
        EXPECT_EQ(message_drawn(), c.drawn) << '"' << c.text << '"';
        // A screen reader reads the status whether or not it is drawn.
        QQuickItem* message = item("statusText");
        EXPECT_EQ(role_of(message), QAccessible::StaticText);
        EXPECT_EQ(name_of(message), QString::fromUtf8(c.text));
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(message)->state().invisible) << c.text;
        if (c.text[0] != 0) {
            EXPECT_TRUE(published_texts(item("statusLine")).contains(QString::fromUtf8(c.text))) << c.text;
        }
    }
    // A message too long for its place ends in an ellipsis; the button keeps its 260.
    state.set_status_text(QString(400, QLatin1Char('x')));
    settle();
    EXPECT_EQ(item("statusText")->property("elide").toInt(), Qt::ElideRight);
    EXPECT_LT(item("statusText")->width(), item("statusText")->implicitWidth());
    EXPECT_GE(item("autoscrollButton")->width(), 260);
}

TEST_F(StatusLineTest, CounterConnectionAndAutoScrollTextsFollowTheState)
{
    int toggles = 0;
    state.handlers().toggle_autoscroll = [&] { ++toggles; };
    show_window();
    EXPECT_EQ(item("lineCount")->property("text").toString(), "LINES 0/1100");
    EXPECT_EQ(item("connectionText")->property("text").toString(), "DISCONNECTED");
    state.set_line_count(37);
    state.set_row_count(5000);
    state.set_connected(true);
    settle();
    EXPECT_EQ(item("lineCount")->property("text").toString(), "LINES 37/5000");
    EXPECT_EQ(item("connectionText")->property("text").toString(), "CONNECTED");
    const QStringList texts = published_texts(item("statusLine"));
    for (const char* expected : {"LINES 37/5000", "CONNECTED", "Auto-scroll: ON"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;

    click(item("autoscrollButton"));
    EXPECT_EQ(toggles, 1);
    // A caption wider than 260 widens the button leftwards; its right end stays.
    const double right = window_rect(item("autoscrollButton")).right();
    state.set_autoscroll_text("Auto-scroll: paused, 123456 new lines (click to show) and a good deal more text");
    settle();
    EXPECT_GT(item("autoscrollButton")->width(), 260);
    EXPECT_EQ(window_rect(item("autoscrollButton")).right(), right);
}

TEST_F(StatusLineTest, EfuseProgressShowsOnlyWhileProgramming)
{
    show_window();
    QQuickItem* bar = item("efuseProgress");
    EXPECT_FALSE(bar->isVisible());
    const double counter_x = window_rect(item("lineCount")).x();
    const double button_x = window_rect(item("autoscrollButton")).x();
    state.set_efuse_programming(true);
    settle();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(item("efuseProgressCell")->width(), 100);
    EXPECT_EQ(bar->height(), 14);
    EXPECT_EQ(window_rect(bar).y(), row_top(BodyRow::Status, 760) + 8);
    // The 100 pixels come equally from the three stretching cells; the button stays.
    EXPECT_NEAR(window_rect(item("lineCount")).x(), counter_x - 100.0 / 3, 0.5);
    EXPECT_EQ(window_rect(item("autoscrollButton")).x(), button_x);
    for (const auto& [progress, fill] : {std::pair{-0.5F, 0.0}, {0.5F, 49.0}, {1.0F, 98.0}, {3.0F, 98.0}}) {
        state.set_efuse_progress(progress);
        settle();
        EXPECT_EQ(item("efuseProgressFill")->width(), fill) << progress;
    }
    state.set_efuse_programming(false);
    settle();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(item("efuseProgressCell")->width(), 0);
}

TEST_F(StatusLineTest, ColoursOfTheFrameAndTheDotInBothThemes)
{
    show_window();
    QQuickItem* line = item("statusLine");
    QQuickItem* dot = item_in(item("connectionDot"), "disc");
    QQuickItem* filler = item("statusFiller");
    for (const bool connected : {false, true}) {
        state.set_connected(connected);
        for (const bool day : {true, false}) {
            set_day(day);
            const QImage frame = grab();
            expect_colours(frame,
                           {
                               {"frame face", filler, {filler->width() / 2, 15}, "#D5D9DD", "#212326"},
                               {"frame border", line, {line->width() / 2, 0}, "#A9AEB5", "#151618"},
                               {"base line", line, {line->width() / 2, 29}, "#FFFFFF", "#4A4D52"},
                               {"connection dot",
                                dot,
                                {5, 5},
                                connected ? "#14C45A" : "#E5322D",
                                connected ? "#39FF7A" : "#FF4B4B"},
                           },
                           day, connected ? ", connected" : "");
            // The text is green at night in a softer shade than the dot.
            const QColor text = item("connectionText")->property("color").value<QColor>();
            EXPECT_EQ(text, QColor(connected ? (day ? "#14C45A" : "#5CCC8C") : (day ? "#E5322D" : "#FF4B4B")));
        }
    }
}

} // namespace
} // namespace kelvo
