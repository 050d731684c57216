// The window's shell as a user sees it: the frameless root with its icon, fonts, outline and
// resize border, the header bar's cells, the outer and body columns and the region rectangles,
// at the window's opening size and at its minimum, and their colours in both themes. What the
// header bar shows and does inside its cells is tested beside it, in main_window/.
#include <QColor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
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
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string describe(QColor c) { return c.name(QColor::HexArgb).toStdString(); }

class WindowShellTest : public MainWindowFixture {
protected:
    QQuickItem* header() const { return item("headerBar"); }
    // The body column's rows, top to bottom: toolbar, main area, CMD row, lower panel, status line.
    QList<QQuickItem*> body_rows() const { return item("bodyColumn")->childItems(); }

    QColor pixel(int x, int y) const { return grab().pixelColor(x, y); }
    QPoint centre_of(const char* name) const { return scene_centre(item(name)); }

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window, button, Qt::NoModifier, at);
    }
    void move(QPoint to) { QTest::mouseMove(window, to); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(window, button, Qt::NoModifier, at);
    }
};

// --- Geometry ---------------------------------------------------------------------------

struct WindowSize {
    int width;
    int height;
};
void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class RegionGeometryTest : public WindowShellTest, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(RegionGeometryTest, RegionsSitInTheirCells)
{
    const int w = GetParam().width;
    const int h = GetParam().height;
    ASSERT_NO_FATAL_FAILURE(show_window(w, h));
    const QList<QQuickItem*> rows = body_rows();
    ASSERT_EQ(rows.size(), 5);
    const int m = h - 288; // the main area stretches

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
        ASSERT_NE(row.first, nullptr) << name;
        EXPECT_EQ(window_rect(row.first), row.second) << name << " at " << w << "x" << h;
    }

    // An open side page takes 348 and the spacing of 8 from the left area.
    QMetaObject::invokeMethod(window, "select_page", Q_ARG(QVariant, WindowPage::Debug));
    settle();
    EXPECT_EQ(window_rect(item("leftArea")), QRectF(10, 80, w - 376, m));
    EXPECT_EQ(window_rect(rows[1]->childItems().last()), QRectF(w - 358, 80, 348, m));
    EXPECT_EQ(window->property("main_area_height").toReal(), m);
}

INSTANTIATE_TEST_SUITE_P(OpeningAndMinimumSize, RegionGeometryTest,
                         ::testing::Values(WindowSize{1200, 760}, WindowSize{1172, 614}), [](const auto& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

// A frame margin keeps the header and the body that far from every edge.
TEST_F(WindowShellTest, FrameMarginInsetsHeaderAndBody)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    state.set_frame_margin(5);
    settle();
    EXPECT_EQ(window_rect(header()), QRectF(5, 5, 1190, 34));
    EXPECT_EQ(window_rect(item("bodyColumn")), QRectF(5, 39, 1190, 716));
    EXPECT_EQ(window_rect(item("closeButton")), QRectF(5 + 1190 - 46, 5, 46, 32));
}

// --- Root -------------------------------------------------------------------------------

TEST_F(WindowShellTest, WindowOpensFramelessAtItsPreferredSize)
{
    window = load_window(engine, QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(1200, 760));
    EXPECT_EQ(window->minimumSize(), QSize(1172, 614));
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));

    // The icon is the program's own 128 × 128 picture with its alpha channel.
    const QIcon icon = window->icon();
    ASSERT_FALSE(icon.isNull());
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
    for (const bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        set_day(day);
        const QFont rows_font = rows->property("font").value<QFont>();
        EXPECT_EQ(rows_font.pixelSize(), 14);
        EXPECT_EQ(rows_font.weight(), day ? QFont::Normal : QFont::DemiBold);
        EXPECT_TRUE(QFontInfo(rows_font).fixedPitch()) << QFontInfo(rows_font).family().toStdString();
        const double advance = QFontMetricsF(rows_font).horizontalAdvance(QLatin1Char('0'));
        EXPECT_DOUBLE_EQ(item("logView")->property("char_width").toReal(), advance);
    }
}

TEST_F(WindowShellTest, ResizeBorderResizesAlongTheEdgeUnderThePress)
{
    ASSERT_NO_FATAL_FAILURE(show_window());
    auto* chrome = window->findChild<WindowChrome*>();
    ASSERT_NE(chrome, nullptr);
    QSignalSpy requests(chrome, &WindowChrome::resize_requested);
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
        requests.clear();
        press(at);
        release(at);
        ASSERT_EQ(requests.size(), 1) << at.x() << "," << at.y();
        EXPECT_EQ(requests.first().first().toInt(), edges) << at.x() << "," << at.y();
    }
    // 6 px in, and with another button, the border is not there.
    requests.clear();
    press({6, 400});
    release({6, 400});
    press({0, 400}, Qt::RightButton);
    release({0, 400}, Qt::RightButton);
    EXPECT_EQ(requests.size(), 0);

    // A maximised window cannot be resized.
    window->showMaximized();
    ASSERT_TRUE(eventually([&] { return window->visibility() == QWindow::Maximized; }))
        << "still " << testing::PrintToString(window->visibility());
    settle();
    press({0, 400});
    release({0, 400});
    EXPECT_EQ(requests.size(), 0);
}

// --- Pixels -----------------------------------------------------------------------------

struct ThemeLook {
    bool day;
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
        const float t = (static_cast<float>(y) + 0.5F) / 34;
        const QColor a = argb(look.header_top), b = argb(look.header_bottom);
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    };
    const QImage frame = grab();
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
    const QPoint face(1200 - 46 + 5, 28);
    EXPECT_TRUE(near(pixel(face.x(), face.y()), argb(0xFFC42B2B))) << describe(pixel(face.x(), face.y()));
    const QColor cross = pixel(1200 - 46 + 23, 16);
    EXPECT_GT(cross.lightness(), 200) << describe(cross);
    press(close);
    settle();
    EXPECT_TRUE(near(pixel(face.x(), face.y()), argb(look.lamp_red).darker(130), 1))
        << describe(pixel(face.x(), face.y()));
    release(close);
    move({600, 400});
    settle();
    EXPECT_TRUE(near(pixel(face.x(), face.y()), header_at(28), 2)) << describe(pixel(face.x(), face.y()));
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemePixelTest,
                         ::testing::Values(ThemeLook{true, 0xFFE6E8EB, 0xFFD4D7DB, 0xFFAAB0B6, 0xFFFFFFFF, 0xFFD9DCE0,
                                                     0xFFAAB0B6, 0xFF565C64, 0xFF000000, 0xFFE5322D},
                                           ThemeLook{false, 0xFF232427, 0xFF1B1C1F, 0xFF0C0D0E, 0xFF3D4045, 0xFF2B2D30,
                                                     0xFF0C0D0E, 0xFFA9ADB3, 0xFF5CCC8C, 0xFFFF4B4B}),
                         [](const auto& theme) { return theme.param.day ? "Day" : "Night"; });

} // namespace
} // namespace kelvo
