// The header bar, which is also the window's title bar, in the real window: the brand badge,
// the caption of chip and port, the connection lamp and the maximise symbol in both themes;
// the drag, the double click and the window buttons, each seen by the callback it raises; and
// the texts a screen reader finds on it.
#include <QAccessible>
#include <QColor>
#include <QPointer>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/ui/support/main_window_fixture.hpp"

namespace kelvo {
namespace {

// A colour as 0xAARRGGBB, as the looks are written.
QColor argb(QRgb value) { return QColor::fromRgba(value); }

class HeaderBarTest : public MainWindowFixture {
protected:
    QPoint centre_of(const char* name) const { return scene_centre(item(name)); }

    // Counts the callbacks the title bar raises.
    void count_title_bar_callbacks()
    {
        state.handlers().title_bar_drag = [this] { ++drags; };
        state.handlers().maximize_clicked = [this] { ++maximises; };
    }

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window, button, Qt::NoModifier, at);
    }
    void move(QPoint to) { QTest::mouseMove(window, to); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(window, button, Qt::NoModifier, at);
    }
    // A press at `from`, a move by `by` and the release there.
    void drag(QPoint from, QPoint by, Qt::MouseButton button = Qt::LeftButton)
    {
        press(from, button);
        move(from + by);
        release(from + by, button);
    }

    int drags = 0;
    int maximises = 0;
};

// --- Header content ---------------------------------------------------------------------

TEST_F(HeaderBarTest, BadgeFitsItsTextsInEitherTheme)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    QQuickItem* title = item("productTitle");
    QQuickItem* version = item("productVersion");
    QQuickItem* badge = item("brandBadge");
    const auto rivets = [&] {
        QList<QQuickItem*> found;
        for (QQuickItem* i : visual_descendants(badge))
            if (i->width() == 4 && i->height() == 4)
                found << i;
        return found;
    };
    for (const bool day : {true, false}) {
        set_day(day);
        const qreal texts = title->implicitWidth() + version->implicitWidth();
        const qreal badge_width = texts + (day ? 20 : 46);
        EXPECT_DOUBLE_EQ(badge->width(), badge_width) << "day " << day;
        EXPECT_EQ(title->x(), day ? 0 : 13);
        EXPECT_DOUBLE_EQ(version->x(), title->implicitWidth() + (day ? 0 : 13) + 8 + 12);
        // The version and the caption stand on the title's baseline.
        const qreal baseline = title->mapToScene({0, title->property("baselineOffset").toReal()}).y();
        EXPECT_DOUBLE_EQ(version->mapToScene({0, version->property("baselineOffset").toReal()}).y(), baseline);
        QQuickItem* caption = item("headerCaption");
        EXPECT_DOUBLE_EQ(caption->mapToScene({0, caption->property("baselineOffset").toReal()}).y(), baseline);
        EXPECT_DOUBLE_EQ(caption->x(), badge_width + 26);
        EXPECT_DOUBLE_EQ(item("connectionLamp")->x(), badge_width + 10);
        // By night a rivet 4 px in from each end; by day none shows.
        const QList<QQuickItem*> shown = rivets();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0]->x(), 4);
        EXPECT_DOUBLE_EQ(shown[1]->x(), badge_width - 8);
        EXPECT_EQ(shown[0]->isVisible(), !day);
    }
    // A new badge width makes the rivets anew.
    QList<QPointer<QQuickItem>> night_rivets;
    for (QQuickItem* rivet : rivets())
        night_rivets << rivet;
    set_day(true);
    for (const QPointer<QQuickItem>& rivet : night_rivets)
        EXPECT_TRUE(rivet.isNull());
    EXPECT_EQ(rivets().size(), 2);
}

// The divider between the title and the version, by its pixels: by day one black line, by
// night a shade, a 2 px line and a light line; at the opening size, maximised (as a double
// click on the title does) and restored.
class BadgeDividerTest : public HeaderBarTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BadgeDividerTest, IsDrawnMaximisedAndNot)
{
    const bool day = GetParam();
    state.set_day_theme(day);
    ASSERT_NO_FATAL_FAILURE(show_window());
    const auto maximise = [&](bool on) {
        if (on) {
            window->showMaximized();
            ASSERT_TRUE(eventually([&] { return window->visibility() == QWindow::Maximized; }))
                << "still " << testing::PrintToString(window->visibility());
        } else {
            window->showNormal();
            ASSERT_TRUE(eventually([&] { return window->visibility() == QWindow::Windowed; }))
                << "still " << testing::PrintToString(window->visibility());
        }
        state.set_window_cover_off(on);
        settle();
    };
    for (const bool maximised : {false, true, false}) {
        if (maximised || window->visibility() == QWindow::Maximized)
            maximise(maximised);
        const std::string where = maximised ? "maximised" : "not maximised";
        // The badge's left edge and the divider's place inside it, in the window.
        const QPointF badge = item("brandBadge")->mapToScene(QPointF(0, 0));
        const double cell = badge.x() + item("headerBar")->property("divider_x").toDouble();
        const auto column = [&](double x) { return static_cast<int>(std::lround(x)); };
        // Column → the line's colour on each of its 14 rows.
        std::vector<std::pair<int, QRgb>> lines;
        if (day)
            lines = {{column(cell + 1.5), 0xFF000000}};
        else
            lines = {{column(cell), 0xFF0F3266}, {column(cell + 1), 0xFF04102A}, {column(cell + 2), 0xFF04102A}};
        const QImage shot = grab();
        const int top = static_cast<int>(badge.y()) + 3;
        for (const auto& [x, colour] : lines)
            for (int y = top; y < top + 14; ++y)
                ASSERT_EQ(shot.pixelColor(x, y).name(), argb(colour).name()) << where << " at " << x << "," << y;
        // By night the light line beside them is lighter than the plate it stands on.
        if (!day) {
            const QColor light = shot.pixelColor(column(cell + 3), top + 7);
            const QColor plate = shot.pixelColor(column(cell + 5), top + 7);
            EXPECT_GT(light.lightness(), plate.lightness() + 40) << where;
        }
        // Left of the lines the badge shows (by day the header behind the bare text).
        EXPECT_NE(shot.pixelColor(lines.front().first - 1, top + 7), argb(lines.front().second)) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, BadgeDividerTest, ::testing::Values(true, false),
                         [](const auto& day) { return day.param ? "Day" : "Night"; });

TEST_F(HeaderBarTest, CaptionNamesChipAndPort)
{
    QStringListModel chips(QStringList{"Q1", "Q2"});
    QStringListModel ports(QStringList{"ttyUSB0", "ttyUSB1"});
    state.set_chip_list(&chips);
    state.set_port_list(&ports);
    ASSERT_NO_FATAL_FAILURE(show_window());
    QQuickItem* caption = item("headerCaption");
    const auto shown = [&] { return caption->property("text").toString(); };

    const std::vector<std::tuple<int, int, QString>> cases = {
        {1, 1, "Q2-(ttyUSB1)"}, {0, 0, "Q1-(ttyUSB0)"}, {0, -1, "Q1"}, {0, 2, "Q1"}, {5, 1, "-(ttyUSB1)"}, {-1, -1, ""},
    };
    for (const auto& [chip, port, text] : cases) {
        state.set_chip_index(chip);
        state.set_port_index(port);
        EXPECT_EQ(shown(), text) << chip << "," << port;
    }
    // The lists change in place.
    state.set_chip_index(0);
    state.set_port_index(0);
    ports.setStringList({});
    EXPECT_EQ(shown(), "Q1");
    ports.setStringList({"ttyACM0"});
    chips.setData(chips.index(0), "Q9");
    EXPECT_EQ(shown(), "Q9-(ttyACM0)");
    state.set_port_list(nullptr);
    EXPECT_EQ(shown(), "Q9");
    state.set_chip_list(nullptr);
    state.set_port_list(&ports);
    EXPECT_EQ(shown(), "-(ttyACM0)");
    // Port names are shown as they are, never as markup.
    ports.setStringList({"<b>x</b>"});
    EXPECT_EQ(shown(), "-(<b>x</b>)");
    EXPECT_EQ(caption->property("textFormat").toInt(), Qt::PlainText);
}

TEST_F(HeaderBarTest, NarrowBrandCellLeavesNoRoomForTheCaptionButKeepsTheLamp)
{
    QStringListModel chips(QStringList{"A chip with a rather long display name"});
    state.set_chip_list(&chips);
    ASSERT_NO_FATAL_FAILURE(show_window(1172, 614));
    QQuickItem* caption = item("headerCaption");
    QQuickItem* brand = item("brandCell");
    const qreal badge = item("brandBadge")->width();
    EXPECT_DOUBLE_EQ(caption->width(), brand->width() - badge - 26);

    // A frame margin that leaves the brand cell narrower than the badge and the lamp.
    state.set_frame_margin(static_cast<float>((1172 - 202 - badge - 20) / 2));
    settle();
    EXPECT_EQ(caption->width(), 0);
    QQuickItem* lamp = item("connectionLamp");
    EXPECT_TRUE(lamp->isVisible());
    EXPECT_DOUBLE_EQ(lamp->x(), badge + 10);
    // The caption draws nothing: the frame is the one without a caption.
    const QRect around = window_rect(caption).toAlignedRect().adjusted(-2, 0, 60, 0);
    const QImage with_caption = grab().copy(around);
    chips.setStringList({});
    settle();
    EXPECT_EQ(grab().copy(around), with_caption);
}

TEST_F(HeaderBarTest, LampShowsTheConnection)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    QQuickItem* lamp = item("connectionLamp");
    for (const bool day : {true, false}) {
        set_day(day);
        state.set_connected(false);
        EXPECT_EQ(lamp->property("color").value<QColor>(), argb(day ? 0xFFE5322D : 0xFFFF4B4B));
        state.set_connected(true);
        EXPECT_EQ(lamp->property("color").value<QColor>(), argb(day ? 0xFF14C45A : 0xFF39FF7A));
    }
}

TEST_F(HeaderBarTest, MaximiseSymbolBecomesRestoreWhileMaximised)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    QQuickItem* square = item("maximizeSquare");
    const auto accent = [&] { return item("headerAccent")->property("item").value<QQuickItem*>(); };
    EXPECT_EQ(square->position(), QPointF(18, 11));
    EXPECT_EQ(square->size(), QSizeF(10, 10));
    EXPECT_EQ(accent(), nullptr);

    for (const bool day : {true, false}) {
        set_day(day);
        state.set_window_cover_off(true);
        settle();
        EXPECT_EQ(square->position(), QPointF(18, 13));
        EXPECT_EQ(square->size(), QSizeF(8, 8));
        EXPECT_EQ(square->property("color").value<QColor>(), argb(day ? 0xFFDCDFE2 : 0xFF1E1F22));
        ASSERT_NE(accent(), nullptr);
        EXPECT_EQ(window_rect(accent()), QRectF(1200 - 101 + 21, 10, 8, 8));
        state.set_window_cover_off(false);
        settle();
        EXPECT_EQ(accent(), nullptr);
        EXPECT_EQ(square->size(), QSizeF(10, 10));
    }
}

// --- Title bar behaviour ----------------------------------------------------------------

TEST_F(HeaderBarTest, DragStartsTheMoveOnlyAfterFourPixels)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    count_title_bar_callbacks();
    const QPoint start = centre_of("headerCaption");
    struct Drag {
        QPoint by;
        int moves;
    };
    const std::vector<Drag> drags_table = {
        {{3, 0}, 0}, {{0, 3}, 0}, {{-3, -3}, 0}, {{4, 0}, 1}, {{0, -4}, 1}, {{-4, 2}, 1}, {{3, 4}, 1},
    };
    for (const Drag& d : drags_table) {
        drags = 0;
        drag(start, d.by);
        EXPECT_EQ(drags, d.moves) << d.by.x() << "," << d.by.y();
    }

    // One press starts one move, however far the pointer goes on.
    drags = 0;
    press(start);
    for (int x = 1; x <= 20; ++x)
        move(start + QPoint(x, 0));
    release(start + QPoint(20, 0));
    EXPECT_EQ(drags, 1);

    // Creeping up in steps of less than 4 px still counts from the press.
    drags = 0;
    press(start);
    move(start + QPoint(2, 0));
    move(start + QPoint(4, 0));
    release(start + QPoint(4, 0));
    EXPECT_EQ(drags, 1);
}

TEST_F(HeaderBarTest, OnlyALeftDragOnTheTitleAreaMovesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    count_title_bar_callbacks();
    const QPoint on_title = centre_of("productTitle");
    drag(on_title, {20, 5}, Qt::RightButton);
    EXPECT_EQ(drags, 0);

    // A press on a window button followed by a move never moves the window, and a release
    // off the button is no click.
    int minimised = 0, closed = 0;
    state.handlers().minimize_clicked = [&] { ++minimised; };
    state.handlers().close_clicked = [&] { ++closed; };
    for (const char* button : {"minimizeButton", "maximizeButton", "closeButton"})
        drag(centre_of(button), {-10, 40});
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(std::make_tuple(minimised, maximises, closed), std::make_tuple(0, 0, 0));

    // The logo and the empty stretch of the bar are title area too.
    for (const QPoint at : {centre_of("logo"), QPoint(700, 17), QPoint(300, 33)})
        drag(at, {0, 6});
    EXPECT_EQ(drags, 3);
}

TEST_F(HeaderBarTest, DoubleClickOnTheTitleMaximises)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    count_title_bar_callbacks();
    QQuickItem* area = item("titleDragArea");
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centre_of("brandBadge"));
    EXPECT_EQ(maximises, 1);
    EXPECT_EQ(drags, 0);
    EXPECT_FALSE(area->property("drag_armed").toBool());
}

TEST_F(HeaderBarTest, WindowButtonsRaiseTheirCallbacksOnce)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    int minimised = 0, maximised = 0, closed = 0;
    state.handlers().minimize_clicked = [&] { ++minimised; };
    state.handlers().maximize_clicked = [&] { ++maximised; };
    state.handlers().close_clicked = [&] { ++closed; };
    click(item("minimizeButton"));
    click(item("maximizeButton"));
    click(item("closeButton"));
    EXPECT_EQ(std::make_tuple(minimised, maximised, closed), std::make_tuple(1, 1, 1));
    // A right click is no click.
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, centre_of("closeButton"));
    EXPECT_EQ(closed, 1);
}

// --- Accessibility ----------------------------------------------------------------------

// Every (role, name) a screen reader finds under `node`.
void collect(QAccessibleInterface* node, std::set<std::pair<int, QString>>& found, int depth = 0)
{
    if (node == nullptr || depth > 64)
        return;
    found.insert({node->role(), node->text(QAccessible::Name)});
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), found, depth + 1);
}

TEST_F(HeaderBarTest, WindowAndHeaderTextsAreOnTheAccessibilityTree)
{
    QStringListModel chips(QStringList{"Q2"});
    QStringListModel ports(QStringList{"ttyUSB0"});
    state.set_chip_list(&chips);
    state.set_port_list(&ports);
    ASSERT_NO_FATAL_FAILURE(show_window());
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Window);
    EXPECT_EQ(root->text(QAccessible::Name), "Ovela Kelvo Tool");

    for (const bool day : {true, false}) {
        set_day(day);
        std::set<std::pair<int, QString>> found;
        collect(root, found);
        for (const QString& text :
             {QStringLiteral("Ovela Kelvo Tool"), QStringLiteral("V3.0.1"), QStringLiteral("Q2-(ttyUSB0)")})
            EXPECT_TRUE(found.count({QAccessible::StaticText, text})) << text.toStdString();
        EXPECT_EQ(role_of(item("logo")), QAccessible::Graphic);
        // The measuring text is never shown, so nobody reads it.
        EXPECT_FALSE(found.count({QAccessible::StaticText, QStringLiteral("00")}));
    }
    // The caption's name follows what it shows.
    state.set_port_index(-1);
    EXPECT_EQ(name_of(item("headerCaption")), "Q2");
    state.set_window_title("Ovela Kelvo Tool Q2");
    EXPECT_EQ(root->text(QAccessible::Name), "Ovela Kelvo Tool Q2");
}

} // namespace
} // namespace kelvo
