// The window's shell as a user sees it: the frameless root, the header bar and its title-bar
// controls, the outer and body columns and the region rectangles, at the window's opening
// size and at its minimum, in both themes.
#include <QAccessible>
#include <QColor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/desktop/window_chrome.hpp"
#include "app/state/window_page.hpp"
#include "tests/ui/support/main_window_fixture.hpp"

namespace kelvo {
namespace {

// A colour as 0xAARRGGBB, as the looks are written.
QColor argb(QRgb value) { return QColor::fromRgba(value); }

// Whether two colours differ by at most `tolerance` in each channel.
bool near(QColor a, QColor b, int tolerance = 0)
{
    // Alpha is not compared, only red, green and blue, each as an 8-bit channel. With tolerance 2,
    // (100,100,100) passes against (102,99,100), and the default 0 demands an exact match.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Prints a colour as #AARRGGBB in failure messages, so a mismatch shows both the drawn and the
// expected colour.
std::string describe(QColor c) { return c.name(QColor::HexArgb).toStdString(); }

// Adds to the main-window fixture: shortcuts to named items, single pixels, mouse events in window
// coordinates, and counters for the title-bar callbacks.
class WindowShellTest : public MainWindowFixture {
protected:
    QQuickItem* header() const { return item("headerBar"); }
    // The body column's rows, top to bottom: toolbar, main area, CMD row, lower panel, status line.
    QList<QQuickItem*> body_rows() const { return item("bodyColumn")->childItems(); }

    // Grabs a whole frame for each call. Where many points are read from one state, a single
    // grab() is taken instead.
    QColor pixel(int x, int y) const { return grab().pixelColor(x, y); }
    // A named item's centre in window coordinates, used as the point for mouse events.
    QPoint centre_of(const char* name) const { return scene_centre(item(name)); }

    // Counts the callbacks the title bar raises.
    void count_title_bar_callbacks()
    {
        // The lambdas capture this, and the counters are fixture members, so they stay valid for
        // the whole test. Call this after show_window, before the gestures being counted.
        state.handlers().title_bar_drag = [this] { ++drags; };
        state.handlers().maximize_clicked = [this] { ++maximises; };
    }

    // Each helper sends one event to the window at a window-local point, with no modifiers.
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
        // Only one move lies between press and release, so the title bar sees the whole offset in
        // a single step.
        press(from, button);
        move(from + by);
        release(from + by, button);
    }

    // Tests reset these to 0 before each measured gesture.
    int drags = 0;
    int maximises = 0;
};

// --- Geometry ---------------------------------------------------------------------------

struct WindowSize {
    int width;
    int height;
};
// Lets gtest print the parameter as 1200x760 in failure output.
void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class RegionGeometryTest : public WindowShellTest, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(RegionGeometryTest, RegionsSitInTheirCells)
{
    const int w = GetParam().width;
    const int h = GetParam().height;
    ASSERT_NO_FATAL_FAILURE(show_window(w, h));
    const QList<QQuickItem*> rows = body_rows();
    // Asserted so that indexing rows[0] to rows[4] below stays in range.
    ASSERT_EQ(rows.size(), 5);
    // The rows below the header are fixed: 10 margin, toolbar 28, gap 8, then the main area, gap
    // 8, CMD 24, gap 8, panel 120, gap 8, status 30, margin 10. So the main area starts at
    // 34+10+28+8 = 80. Its height is h−80−200 = h−288: 472 at 760 and 326 at 614.
    const int m = h - 288; // the main area stretches

    // Each entry is a name, the item and its expected rect in window coordinates. The title
    // buttons are 46 wide with 9 px between them: close at w−46, maximise at w−101, minimise at
    // w−156. The brand cell ends at 37+(w−202) = w−165, 9 px before minimise. The buttons are 32
    // high, leaving rows 32 and 33 of the 34 px header to the two rules.
    const std::vector<std::pair<std::string, std::pair<QQuickItem*, QRectF>>> table = {
        {"header", {header(), QRectF(0, 0, w, 34)}},
        {"body", {item("bodyColumn"), QRectF(0, 34, w, h - 34)}},
        {"toolbar row", {rows[0], QRectF(10, 44, w - 20, 28)}},
        {"main area", {rows[1], QRectF(10, 80, w - 20, m)}},
        {"CMD row", {rows[2], QRectF(10, h - 200, w - 20, 24)}},
        {"lower panel", {rows[3], QRectF(10, h - 168, w - 20, 120)}},
        {"status line", {rows[4], QRectF(10, h - 40, w - 20, 30)}},
        {"left area, side page closed", {item("leftArea"), QRectF(10, 80, w - 20, m)}},
        {"dark rule", {item("headerRuleDark"), QRectF(0, 32, w, 1)}},
        {"light rule", {item("headerRuleLight"), QRectF(0, 33, w, 1)}},
        {"drag area", {item("titleDragArea"), QRectF(0, 0, w, 34)}},
        {"logo cell", {item("logoCell"), QRectF(12, 0, 16, 32)}},
        {"logo", {item("logo"), QRectF(12, 8, 16, 16)}},
        {"brand cell", {item("brandCell"), QRectF(37, 0, w - 202, 32)}},
        {"minimise", {item("minimizeButton"), QRectF(w - 156, 0, 46, 32)}},
        {"maximise", {item("maximizeButton"), QRectF(w - 101, 0, 46, 32)}},
        {"close", {item("closeButton"), QRectF(w - 46, 0, 46, 32)}},
        {"minimise symbol", {item("minimizeBar"), QRectF(w - 156 + 18, 16, 10, 1)}},
        {"maximise symbol", {item("maximizeSquare"), QRectF(w - 101 + 18, 11, 10, 10)}},
        {"outline", {item("windowOutline"), QRectF(0, 0, w, h)}},
    };
    for (const auto& [name, row] : table) {
        // Asserted before window_rect uses the item; the name says which object name was not
        // found.
        ASSERT_NE(row.first, nullptr) << name;
        EXPECT_EQ(window_rect(row.first), row.second) << name << " at " << w << "x" << h;
    }

    // An open side page takes 348 and the spacing of 8 from the left area.
    QMetaObject::invokeMethod(window, "select_page", Q_ARG(QVariant, WindowPage::Debug));
    settle();
    // The left area loses 348 for the page plus 8 of spacing: width w−20−356 = w−376, which is 824
    // at 1200.
    EXPECT_EQ(window_rect(item("leftArea")), QRectF(10, 80, w - 376, m));
    // The side page is the main area row's last child and starts at 10+(w−376)+8 = w−358 (842 at
    // 1200), so it ends at w−10.
    EXPECT_EQ(window_rect(rows[1]->childItems().last()), QRectF(w - 358, 80, 348, m));
    // The window's exported main_area_height agrees with the computed m.
    EXPECT_EQ(window->property("main_area_height").toReal(), m);
}

// The opening and minimum sizes, the same ones WindowOpensFramelessAtItsPreferredSize reads from
// the window. The generator names the instances 1200x760 and 1172x614.
INSTANTIATE_TEST_SUITE_P(OpeningAndMinimumSize, RegionGeometryTest,
                         ::testing::Values(WindowSize{1200, 760}, WindowSize{1172, 614}),
                         [](const auto& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

// A frame margin keeps the header and the body that far from every edge.
TEST_F(WindowShellTest, FrameMarginInsetsHeaderAndBody)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    // At the default 1200x760, a margin of 5 gives width 1200−2·5 = 1190. The body starts at 5+34
    // = 39 and is 760−5−34−5 = 716 high. Close sits at 5+1190−46 = 1149.
    state.set_frame_margin(5);
    settle();
    EXPECT_EQ(window_rect(header()), QRectF(5, 5, 1190, 34));
    EXPECT_EQ(window_rect(item("bodyColumn")), QRectF(5, 39, 1190, 716));
    EXPECT_EQ(window_rect(item("closeButton")), QRectF(5 + 1190 - 46, 5, 46, 32));
}

// --- Root -------------------------------------------------------------------------------

TEST_F(WindowShellTest, WindowOpensFramelessAtItsPreferredSize)
{
    // Loaded directly rather than through show_window(w, h), so the sizes checked are the ones the
    // window itself takes on loading.
    window = load_window(engine, QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(1200, 760));
    EXPECT_EQ(window->minimumSize(), QSize(1172, 614));
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));

    // The icon is the program's own 128 × 128 picture with its alpha channel.
    const QIcon icon = window->icon();
    ASSERT_FALSE(icon.isNull());
    // Reading the transparent top-left pixel shows the alpha channel is really used, not merely
    // present in the format.
    const QImage picture = icon.pixmap(QSize(128, 128)).toImage();
    EXPECT_EQ(picture.size(), QSize(128, 128));
    EXPECT_TRUE(picture.hasAlphaChannel());
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);

    // Texts that name no font of their own get "Segoe UI" 12.
    EXPECT_EQ(QGuiApplication::font().family(), "Segoe UI");
    EXPECT_EQ(QGuiApplication::font().pixelSize(), 12);
}

// The log's columns are measured in the font its rows are drawn in, as the text engine
// resolves it, a monospace face of 14 px: one advance is every column's width, in both themes.
TEST_F(WindowShellTest, LogCharacterWidthIsMeasuredInTheRowsFont)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    QQuickItem* rows = item("logCanvas");
    // The weight differs by theme, Normal by day and DemiBold by night, so the advance is measured
    // again after each switch.
    for (const bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        set_day(day);
        const QFont rows_font = rows->property("font").value<QFont>();
        EXPECT_EQ(rows_font.pixelSize(), 14);
        EXPECT_EQ(rows_font.weight(), day ? QFont::Normal : QFont::DemiBold);
        // On failure, the resolved family is printed to show which face the text engine picked.
        EXPECT_TRUE(QFontInfo(rows_font).fixedPitch()) << QFontInfo(rows_font).family().toStdString();
        const double advance = QFontMetricsF(rows_font).horizontalAdvance(QLatin1Char('0'));
        // char_width must equal the fractional advance of '0' in the same font, hence the double
        // comparison rather than a rounded width.
        EXPECT_DOUBLE_EQ(item("logView")->property("char_width").toReal(), advance);
    }
}

TEST_F(WindowShellTest, ResizeBorderResizesAlongTheEdgeUnderThePress)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    // The chrome object is a child of the window. Its resize_requested signal carries the edge
    // mask as its first argument.
    auto* chrome = window->findChild<WindowChrome*>();
    ASSERT_NE(chrome, nullptr);
    QSignalSpy requests(chrome, &WindowChrome::resize_requested);
    // The border band is 6 px deep on each side: x 0..5 and 1194..1199, y 0..5 and 754..759. For
    // example, 754 = 760−6 is the innermost bottom row. A point in two bands, such as (3,3), asks
    // for both edges.
    const std::vector<std::pair<QPoint, int>> presses = {
        {{0, 400}, Qt::LeftEdge},
        {{1199, 400}, Qt::RightEdge},
        {{600, 2}, Qt::TopEdge},
        {{600, 754}, Qt::BottomEdge},
        {{3, 3}, Qt::TopEdge | Qt::LeftEdge},
        {{1196, 759}, Qt::BottomEdge | Qt::RightEdge},
        {{5, 759}, Qt::BottomEdge | Qt::LeftEdge},
    };
    for (const auto& [at, edges] : presses) {
        // Cleared for each press so that every point is judged on its own signal.
        requests.clear();
        press(at);
        release(at);
        // Asserted so first() below is never taken from an empty spy.
        ASSERT_EQ(requests.size(), 1) << at.x() << "," << at.y();
        EXPECT_EQ(requests.first().first().toInt(), edges) << at.x() << "," << at.y();
    }
    // 6 px in, and with another button, the border is not there.
    requests.clear();
    // x = 6 is the first column outside the band, and a right-button press on the band itself also
    // requests nothing.
    press({6, 400});
    release({6, 400});
    press({0, 400}, Qt::RightButton);
    release({0, 400}, Qt::RightButton);
    EXPECT_EQ(requests.size(), 0);

    // A maximised window cannot be resized.
    window->showMaximized();
    // Polls until the platform reports the maximised state, since showMaximized may complete
    // asynchronously.
    QTRY_COMPARE(window->visibility(), QWindow::Maximized);
    settle();
    press({0, 400});
    release({0, 400});
    EXPECT_EQ(requests.size(), 0);
}

// --- Pixels -----------------------------------------------------------------------------

struct ThemeLook {
    bool day;
    // One theme's expected colours, written as 0xAARRGGBB.
    QRgb header_top, header_bottom, rule_dark, rule_light, background, outline, icon_idle, icon_hover, lamp_red;
};
void PrintTo(const ThemeLook& look, std::ostream* out) { *out << (look.day ? "day" : "night"); }

class ThemePixelTest : public WindowShellTest, public ::testing::WithParamInterface<ThemeLook> {};

TEST_P(ThemePixelTest, ShellDrawsItsColours)
{
    const ThemeLook& look = GetParam();
    // Opened in the other theme: every colour must follow the switch.
    state.set_day_theme(!look.day);
    ASSERT_NO_FATAL_FAILURE(show_window());
    set_day(look.day);
    // Where the header's gradient stands at a row's centre.
    const auto header_at = [&](int y) {
        // Linear interpolation from header_top to header_bottom over the 34 rows, sampled at the
        // pixel centre. For y = 1, t = 1.5/34 ≈ 0.044, close to the top colour. Alpha is not
        // interpolated.
        const float t = (static_cast<float>(y) + 0.5F) / 34;
        const QColor a = argb(look.header_top), b = argb(look.header_bottom);
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    };
    // One frame serves every probe below.
    const QImage frame = grab();
    // Each probe is a name, a point, the expected colour and a per-channel tolerance. The gradient
    // rows allow 2 for rounding. (5,400) lies just inside the 1 px outline, and the minimise probe
    // at x = 1067 falls within the bar's span of 18 to 28 in the button.
    const std::vector<std::tuple<const char*, QPoint, QColor, int>> probes = {
        {"header top", {300, 1}, header_at(1), 2},
        {"header bottom", {300, 31}, header_at(31), 2},
        {"dark rule", {300, 32}, argb(look.rule_dark), 0},
        {"light rule", {300, 33}, argb(look.rule_light), 0},
        {"background", {5, 400}, argb(look.background), 0},
        {"outline left", {0, 400}, argb(look.outline), 0},
        {"outline right", {1199, 400}, argb(look.outline), 0},
        {"outline bottom", {600, 759}, argb(look.outline), 0},
        {"outline top", {300, 0}, argb(look.outline), 0},
        {"minimise symbol", {1200 - 156 + 23, 16}, argb(look.icon_idle), 0},
    };
    for (const auto& [name, at, colour, tolerance] : probes)
        EXPECT_TRUE(near(frame.pixelColor(at), colour, tolerance))
            << name << ": " << describe(frame.pixelColor(at)) << " for " << describe(colour);

    // The outline goes while the window is maximised.
    state.set_window_cover_off(true);
    settle();
    EXPECT_TRUE(near(pixel(0, 400), argb(look.background))) << describe(pixel(0, 400));
    EXPECT_TRUE(near(pixel(300, 0), header_at(0), 2)) << describe(pixel(300, 0));
    // Clearing the flag must bring the outline back, so the switch works in both directions.
    state.set_window_cover_off(false);
    settle();
    EXPECT_TRUE(near(pixel(0, 400), argb(look.outline)));

    // Under the pointer the minimise symbol darkens (lights up by night); the close button
    // turns red with a white cross, and a darker red of the theme while pressed.
    move(centre_of("minimizeButton"));
    settle();
    EXPECT_TRUE(near(pixel(1200 - 156 + 23, 16), argb(look.icon_hover))) << describe(pixel(1200 - 156 + 23, 16));
    const QPoint close = centre_of("closeButton");
    move(close);
    settle();
    // Five px in from the close button's left edge, at row 28: away from the cross, so it samples
    // the button's fill. The hover red is one literal for both themes.
    const QPoint face(1200 - 46 + 5, 28);
    EXPECT_TRUE(near(pixel(face.x(), face.y()), argb(0xFFC42B2B))) << describe(pixel(face.x(), face.y()));
    // The cross is checked by lightness, not an exact colour, because its edges are anti-aliased.
    const QColor cross = pixel(1200 - 46 + 23, 16);
    EXPECT_GT(cross.lightness(), 200) << describe(cross);
    press(close);
    settle();
    // While pressed, the fill is the theme's lamp red passed through QColor::darker(130), with
    // tolerance 1 for rounding.
    EXPECT_TRUE(near(pixel(face.x(), face.y()), argb(look.lamp_red).darker(130), 1)) << describe(pixel(face.x(), face.y()));
    release(close);
    move({600, 400});
    settle();
    // After the pointer leaves, the same point shows the header gradient again, so the idle button
    // draws no fill of its own.
    EXPECT_TRUE(near(pixel(face.x(), face.y()), header_at(28), 2)) << describe(pixel(face.x(), face.y()));
}

// Day first, then Night. The generator uses those words as instance names.
INSTANTIATE_TEST_SUITE_P(
    Themes, ThemePixelTest,
    ::testing::Values(ThemeLook{true, 0xFFE6E8EB, 0xFFD4D7DB, 0xFFAAB0B6, 0xFFFFFFFF, 0xFFD9DCE0, 0xFFAAB0B6,
                                0xFF565C64, 0xFF000000, 0xFFE5322D},
                      ThemeLook{false, 0xFF232427, 0xFF1B1C1F, 0xFF0C0D0E, 0xFF3D4045, 0xFF2B2D30, 0xFF0C0D0E,
                                0xFFA9ADB3, 0xFF5CCC8C, 0xFFFF4B4B}),
    [](const auto& theme) { return theme.param.day ? "Day" : "Night"; });

// --- Header content ---------------------------------------------------------------------

TEST_F(WindowShellTest, BadgeFitsItsTextsInEitherTheme)
{
    // Badge layout by theme: by day the texts sit flush, giving 0+8+12+0 = 20 of extra width. By
    // night there is 13 of padding on each side, giving 13+20+13 = 46. For texts 100 wide, the
    // badge is 120 by day and 146 by night.
    ASSERT_NO_FATAL_FAILURE(show_window());
    QQuickItem* title = item("productTitle");
    QQuickItem* version = item("productVersion");
    QQuickItem* badge = item("brandBadge");
    // Rivets are recognised only as 4×4 visual descendants of the badge, so any other 4×4 item
    // inside it would be counted too.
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
        // The lamp stands at badge+10 and the caption at badge+26, inside the gap that follows the
        // badge.
        EXPECT_DOUBLE_EQ(caption->x(), badge_width + 26);
        EXPECT_DOUBLE_EQ(item("connectionLamp")->x(), badge_width + 10);
        // By night a rivet 4 px in from each end; by day none shows.
        const QList<QQuickItem*> shown = rivets();
        // Both rivets exist in either theme; by day they are only hidden. The right one sits at
        // badge−8: 4 wide and 4 from the end.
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

TEST_F(WindowShellTest, CaptionNamesChipAndPort)
{
    // The caption is the chip name, then "-(" port ")". A part whose index is −1 or past the
    // list's end is dropped. With chip 5 of 2 only "-(ttyUSB1)" remains, and with port 2 of 2 only
    // the chip.
    QStringListModel chips(QStringList{"Q1", "Q2"});
    QStringListModel ports(QStringList{"ttyUSB0", "ttyUSB1"});
    state.set_chip_list(&chips);
    state.set_port_list(&ports);
    ASSERT_NO_FATAL_FAILURE(show_window());
    QQuickItem* caption = item("headerCaption");
    const auto shown = [&] { return caption->property("text").toString(); };

    const std::vector<std::tuple<int, int, QString>> cases = {
        {1, 1, "Q2-(ttyUSB1)"}, {0, 0, "Q1-(ttyUSB0)"}, {0, -1, "Q1"}, {0, 2, "Q1"}, {5, 1, "-(ttyUSB1)"},
        {-1, -1, ""},
    };
    // No settle() between setting and reading, so the caption's text must be current as soon as
    // the indices change.
    for (const auto& [chip, port, text] : cases) {
        state.set_chip_index(chip);
        state.set_port_index(port);
        EXPECT_EQ(shown(), text) << chip << "," << port;
    }
    // The lists change in place.
    state.set_chip_index(0);
    state.set_port_index(0);
    // Emptying the list puts port index 0 out of range, so the port part goes.
    ports.setStringList({});
    EXPECT_EQ(shown(), "Q1");
    ports.setStringList({"ttyACM0"});
    // Editing a row in place changes the caption too, so it follows the model's data and not only
    // the indices.
    chips.setData(chips.index(0), "Q9");
    EXPECT_EQ(shown(), "Q9-(ttyACM0)");
    // A null list is treated as an empty one.
    state.set_port_list(nullptr);
    EXPECT_EQ(shown(), "Q9");
    state.set_chip_list(nullptr);
    state.set_port_list(&ports);
    EXPECT_EQ(shown(), "-(ttyACM0)");
    // Port names are shown as they are, never as markup.
    ports.setStringList({"<b>x</b>"});
    // With textFormat PlainText, the tags are shown literally instead of as bold markup.
    EXPECT_EQ(shown(), "-(<b>x</b>)");
    EXPECT_EQ(caption->property("textFormat").toInt(), Qt::PlainText);
}

TEST_F(WindowShellTest, NarrowBrandCellLeavesNoRoomForTheCaptionButKeepsTheLamp)
{
    // The name is long, so the caption wants more width than the cell can give.
    QStringListModel chips(QStringList{"A chip with a rather long display name"});
    state.set_chip_list(&chips);
    ASSERT_NO_FATAL_FAILURE(show_window(1172, 614));
    QQuickItem* caption = item("headerCaption");
    QQuickItem* brand = item("brandCell");
    const qreal badge = item("brandBadge")->width();
    // The caption takes what the brand cell leaves after the badge and its 26 px gap.
    EXPECT_DOUBLE_EQ(caption->width(), brand->width() - badge - 26);

    // A frame margin that leaves the brand cell narrower than the badge and the lamp.
    state.set_frame_margin(static_cast<float>((1172 - 202 - badge - 20) / 2));
    settle();
    // The caption's width stops at 0 instead of going negative, while the lamp keeps its place.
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

TEST_F(WindowShellTest, LampShowsTheConnection)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    QQuickItem* lamp = item("connectionLamp");
    for (const bool day : {true, false}) {
        set_day(day);
        state.set_connected(false);
        // The disconnected colours match the lamp_red values used by ThemePixelTest. The colour is
        // read at once, without settle().
        EXPECT_EQ(lamp->property("color").value<QColor>(), argb(day ? 0xFFE5322D : 0xFFFF4B4B));
        state.set_connected(true);
        EXPECT_EQ(lamp->property("color").value<QColor>(), argb(day ? 0xFF14C45A : 0xFF39FF7A));
    }
}

TEST_F(WindowShellTest, MaximiseSymbolBecomesRestoreWhileMaximised)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    QQuickItem* square = item("maximizeSquare");
    // The accent's item property is null while not maximised, so the accent content exists only
    // while the cover flag is set.
    const auto accent = [&] { return item("headerAccent")->property("item").value<QQuickItem*>(); };
    EXPECT_EQ(square->position(), QPointF(18, 11));
    EXPECT_EQ(square->size(), QSizeF(10, 10));
    EXPECT_EQ(accent(), nullptr);

    for (const bool day : {true, false}) {
        set_day(day);
        state.set_window_cover_off(true);
        settle();
        // The restore symbol shrinks the square from 10 to 8 and moves it 2 px down. The accent
        // adds a second 8×8 square at x 21, y 10 in the button: 3 right of and 3 above the shrunk
        // square's 18, 13.
        EXPECT_EQ(square->position(), QPointF(18, 13));
        EXPECT_EQ(square->size(), QSizeF(8, 8));
        EXPECT_EQ(square->property("color").value<QColor>(), argb(day ? 0xFFDCDFE2 : 0xFF1E1F22));
        ASSERT_NE(accent(), nullptr);
        EXPECT_EQ(window_rect(accent()), QRectF(1200 - 101 + 21, 10, 8, 8));
        state.set_window_cover_off(false);
        settle();
        EXPECT_EQ(accent(), nullptr);
        // Clearing the flag removes the accent and brings the full square back, in each theme.
        EXPECT_EQ(square->size(), QSizeF(10, 10));
    }
}

// --- Title bar behaviour ----------------------------------------------------------------

TEST_F(WindowShellTest, DragStartsTheMoveOnlyAfterFourPixels)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    count_title_bar_callbacks();
    const QPoint start = centre_of("headerCaption");
    struct Drag {
        QPoint by;
        int moves;
    };
    // The move starts once either axis has moved 4 px. (3,4) counts, while (−3,−3) does not, even
    // though its straight-line length is about 4.24. So neither the sum nor the length of the
    // offset decides.
    const std::vector<Drag> drags_table = {
        {{3, 0}, 0}, {{0, 3}, 0}, {{-3, -3}, 0}, {{4, 0}, 1}, {{0, -4}, 1}, {{-4, 2}, 1}, {{3, 4}, 1},
    };
    for (const Drag& d : drags_table) {
        // Reset before each row, so each gesture's count is read on its own.
        drags = 0;
        drag(start, d.by);
        EXPECT_EQ(drags, d.moves) << d.by.x() << "," << d.by.y();
    }

    // One press starts one move, however far the pointer goes on.
    drags = 0;
    // Twenty moves after a single press raise a single drag callback: the move is started at most
    // once per press.
    press(start);
    for (int x = 1; x <= 20; ++x)
        move(start + QPoint(x, 0));
    release(start + QPoint(20, 0));
    EXPECT_EQ(drags, 1);

    // Creeping up in steps of less than 4 px still counts from the press.
    drags = 0;
    press(start);
    // The second step is only 2 px, yet the total from the press is 4, so the distance is measured
    // from the press point.
    move(start + QPoint(2, 0));
    move(start + QPoint(4, 0));
    release(start + QPoint(4, 0));
    EXPECT_EQ(drags, 1);
}

TEST_F(WindowShellTest, OnlyALeftDragOnTheTitleAreaMovesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    count_title_bar_callbacks();
    const QPoint on_title = centre_of("productTitle");
    // A right-button drag never starts a move, even well past the threshold.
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

TEST_F(WindowShellTest, DoubleClickOnTheTitleMaximises)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    count_title_bar_callbacks();
    QQuickItem* area = item("titleDragArea");
    // The double click maximises once, starts no move, and leaves the drag disarmed, so a later
    // move cannot start one.
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centre_of("brandBadge"));
    EXPECT_EQ(maximises, 1);
    EXPECT_EQ(drags, 0);
    EXPECT_FALSE(area->property("drag_armed").toBool());
}

TEST_F(WindowShellTest, WindowButtonsRaiseTheirCallbacksOnce)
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
    // The depth cap stops recursion through very deep or cyclic trees, and null children are
    // skipped. Because the set holds each pair once, count() yields 0 or 1.
    if (node == nullptr || depth > 64)
        return;
    found.insert({node->role(), node->text(QAccessible::Name)});
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), found, depth + 1);
}

TEST_F(WindowShellTest, WindowAndHeaderTextsAreOnTheAccessibilityTree)
{
    QStringListModel chips(QStringList{"Q2"});
    QStringListModel ports(QStringList{"ttyUSB0"});
    state.set_chip_list(&chips);
    state.set_port_list(&ports);
    ASSERT_NO_FATAL_FAILURE(show_window());
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Window);
    // The window's accessible name is its title, as set_window_title below confirms.
    EXPECT_EQ(root->text(QAccessible::Name), "Ovela Kelvo Tool");

    for (const bool day : {true, false}) {
        set_day(day);
        std::set<std::pair<int, QString>> found;
        collect(root, found);
        // Both header texts and the caption must appear as StaticText in each theme.
        for (const QString& text : {QStringLiteral("Ovela Kelvo Tool"), QStringLiteral("V3.0.1"),
                                    QStringLiteral("Q2-(ttyUSB0)")})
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
