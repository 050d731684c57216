// The plot's curve against the plainest way to draw it, a stroke of the pen through every
// sample of the window. A curve of a few dozen points looks exactly as that stroke; a window
// filled at the line rate (noisy, smooth, a saw-tooth) differs from it only in the
// antialiasing along its edges, in the real window as on its own, in both themes, with the
// same texts and dots. And a long line, which the plot strokes in pieces, against one stroke.
#include <QImage>
#include <QPainter>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "app/scope/scope_plot.hpp"
#include "app/scope/scope_series_model.hpp"
#include "core/scope/scope_run.hpp"
#include "tests/support/time_zone_override.hpp"
#include "tests/ui/support/main_window_fixture.hpp"
#include "tests/ui/support/scope_day_look.hpp"

namespace kelvo {
namespace {

// 2026-03-03 09:15:02.007 UTC.
constexpr double morning_ms = 1772529302007.0;

// What the window is to show of one series, written the plainest way: every sample of the
// window in the path, every k-th of them a dot.
ScopeSeriesView every_sample(const ScopeRun::Series& series, const ScopeWindowEdges& window)
{
    ScopeSeriesView row;
    row.avg_text = series.stats.avg_text();
    row.max_text = series.stats.max_text();
    row.min_text = series.stats.min_text();
    row.pattern = series.pattern;
    row.start_time_text = window.start_time_text;
    row.end_time_text = window.end_time_text;
    row.sample_count = series.stats.count_i32();
    const double left = window.left;
    const double right = left + window.span;
    std::vector<ScopeSamplePoint> inside;
    for (const ScopeSamplePoint& s : series.samples.samples())
        if (s.position >= left && s.position <= right)
            inside.push_back(s);
    if (inside.empty())
        return row;
    std::int64_t low = inside.front().value;
    std::int64_t high = low;
    for (const ScopeSamplePoint& s : inside) {
        low = std::min(low, s.value);
        high = std::max(high, s.value);
    }
    row.window_min_text = std::to_string(low);
    row.window_max_text = std::to_string(high);
    const double wmin = static_cast<double>(low);
    const double wmax = static_cast<double>(high);
    const std::size_t step = inside.size() > 250 ? inside.size() / 250 + 1 : 1;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const double px = (inside[i].position - left) / window.span * 1000.0;
        const double py =
            wmax > wmin ? (1.0 - (static_cast<double>(inside[i].value) - wmin) / (wmax - wmin)) * 920.0 + 40.0 : 500.0;
        row.path.push_back({scope_tenths(px), scope_tenths(py)});
        if (i % step == 0)
            row.points.push_back({static_cast<float>(px / 1000.0), static_cast<float>(py / 1000.0)});
    }
    return row;
}

// The curve of `path` stroked the plain way with the plot's pen, onto `image` inside `screen`.
void stroke_every_point(QImage& image, const QRect& screen, const std::vector<ScopePathPoint>& path, const QColor& colour)
{
    QPolygonF line;
    for (const ScopePathPoint& p : path)
        line << QPointF(p.x / 10.0 * screen.width() / 1000.0, p.y / 10.0 * screen.height() / 1000.0);
    QPainter painter(&image);
    painter.setClipRect(screen);
    painter.translate(screen.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.0));
    ScopePlot::stroke_in_pieces(&painter, line);
}

using Signal = std::function<double(double at_ms, std::size_t n)>;

// A slow sine with a fast ripple and noise on it, a step, and lone spikes either way that only
// one sample in thousands carries.
Signal noisy_sine(double ms)
{
    auto rng = std::make_shared<std::mt19937>(35);
    return [rng, ms](double at, std::size_t n) {
        std::uniform_int_distribution<int> noise(-40, 40);
        double v = 800 * std::sin(2 * std::numbers::pi * at / 6000) + 150 * std::sin(2 * std::numbers::pi * at / 37);
        v += noise(*rng);
        if (at > ms * 2 / 5 && at < ms / 2)
            v += 600;
        if (n % 7919 == 0)
            v += 2500;
        if (n % 12007 == 0)
            v -= 2200;
        return v;
    };
}

// A board counter at the line rate: 20 samples a millisecond (20,000 a second) for the whole
// window and a little more, so that the window slides.
void feed_line_rate(ScopeRun& run, double seconds, const Signal& signal)
{
    const auto ms = static_cast<int>(seconds * 1000) + 700;
    std::size_t n = 0;
    for (int t = 0; t < ms; ++t)
        for (int k = 0; k < 20; ++k, ++n)
            run.take_line(morning_ms + t, "[Core0] sine=" + std::to_string(std::lround(signal(t + k / 20.0, n))));
}

// Whether a curve reaches (x, y) or one of its eight neighbours.
bool curve_near(const std::vector<std::vector<bool>>& touched, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int ny = y + dy;
            const int nx = x + dx;
            if (ny >= 0 && ny < static_cast<int>(touched.size()) && nx >= 0 &&
                nx < static_cast<int>(touched[0].size()) && touched[ny][nx])
                return true;
        }
    return false;
}

// Two frames of a curve (`a`, `b`) against the frame without it: outside `screen` they are
// equal; inside, a pixel that either curve covers whole is reached by the other too, and a
// pixel differs only next to pixels that both curves reach. Gives how many pixels differ.
int expect_same_but_antialiasing(const QImage& a, const QImage& b, const QImage& without, const QRect& screen,
                                 const QColor& curve)
{
    EXPECT_EQ(a.size(), b.size());
    // Which pixels of the screen a curve reaches.
    const auto touched_by = [&](const QImage& image) {
        std::vector<std::vector<bool>> touched(screen.height(), std::vector<bool>(screen.width()));
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                touched[y][x] = image.pixel(screen.x() + x, screen.y() + y) != without.pixel(screen.x() + x, screen.y() + y);
        return touched;
    };
    const auto by_a = touched_by(a);
    const auto by_b = touched_by(b);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool on_screen = screen.contains(x, y);
            const int sx = x - screen.x();
            const int sy = y - screen.y();
            if (on_screen && a.pixelColor(x, y) == curve && !by_b[sy][sx]) {
                ADD_FAILURE() << "the second curve misses " << sx << "," << sy;
                return differing;
            }
            if (on_screen && b.pixelColor(x, y) == curve && !by_a[sy][sx]) {
                ADD_FAILURE() << "the second curve adds " << sx << "," << sy;
                return differing;
            }
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            ++differing;
            const bool along = on_screen && curve_near(by_a, sx, sy) && curve_near(by_b, sx, sy);
            if (!along) {
                ADD_FAILURE() << "the frames differ away from the curve at " << x << "," << y;
                return differing;
            }
        }
    }
    return differing;
}

// A plot on its own, painted as the software renderer has it paint: onto a cleared image of
// its size. The face and graticule in the day theme's colours.
// `density` device pixels a logical one, as on a high-density screen.
struct LonePlot {
    explicit LonePlot(QSizeF size, double pixels_a_point = 1) : density(pixels_a_point)
    {
        plot.setSize(size);
        give_day_look(plot);
    }
    QImage painted()
    {
        QImage image((plot.size() * density).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(density);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        plot.paint(&painter);
        return image;
    }
    // The screen in logical and in device pixels.
    QRect screen() const { return QRect(QPoint(0, 0), plot.size().toSize()); }
    QRect pixels() const { return QRect(QPoint(0, 0), (plot.size() * density).toSize()); }
    ScopePlot plot;
    double density;
};

// A few dozen samples, as a slow counter gives them: the plot draws exactly what one stroke
// of the pen through them draws, whether the curve came as points or as commands.
TEST(ScopePlotLook, AFewSamplesDrawExactlyAsOneStrokeThroughThem)
{
    const std::vector<std::pair<const char*, std::function<double(int)>>> curves = {
        {"zigzag", [](int i) { return i % 2 == 0 ? 100.0 : 900.0; }},
        {"spikes on a flat line", [](int i) { return i % 9 == 4 ? 40.0 : 700.0; }},
        {"step", [](int i) { return i < 20 ? 960.0 : 40.0; }},
        {"sine", [](int i) { return 500 + 460 * std::sin(i / 4.0); }},
        {"flat", [](int) { return 500.0; }},
    };
    for (const std::size_t samples : {std::size_t{2}, std::size_t{37}, std::size_t{60}}) {
        for (const auto& [what, height] : curves) {
            SCOPED_TRACE(std::string(what) + ", " + std::to_string(samples) + " samples");
            std::vector<ScopePathPoint> path;
            for (std::size_t i = 0; i < samples; ++i) {
                const double x = 30 + 940.0 * static_cast<double>(i) / static_cast<double>(samples - 1);
                path.push_back({scope_tenths(x), scope_tenths(height(static_cast<int>(i)))});
            }
            LonePlot lone(QSizeF(1148, 132));
            const QImage without = lone.painted();
            QImage stroke = without;
            stroke_every_point(stroke, lone.screen(), path, day_scope_curve);
            lone.plot.set_path(ScopeSeriesPath(path));
            EXPECT_EQ(lone.painted(), stroke);
            lone.plot.set_path_commands(QString::fromStdString(scope_path_commands(path)));
            EXPECT_EQ(lone.painted(), stroke);
        }
    }
}

// Ten seconds at the line rate, 200,000 samples, noisy, smooth and a saw-tooth that climbs
// from 0 to 99 and falls back every 5 ms: the window's curve as the refresh hands it over
// against every sample of it stroked. And on a screen of two device pixels a logical one
// (where the window thins the curve to twice the columns), against the points handed over
// stroked: there a stroke through all 200,000 samples reaches pixels that neither the thinned
// points stroked nor every sample painted reach.
TEST(ScopePlotLook, AWindowFullAtTheLineRateCoversWhatEverySampleStrokedCovers)
{
    const std::vector<std::pair<const char*, Signal>> inputs = {
        {"noisy", noisy_sine(10700)},
        {"smooth", [](double at, std::size_t) { return 1000 * std::sin(at / 1500); }},
        {"saw-tooth", [](double, std::size_t n) { return static_cast<double>(n % 100); }},
    };
    for (const auto& [what, signal] : inputs) {
        ScopeRun run(ScopeSetup{{"sine="}, std::nullopt, 10});
        feed_line_rate(run, 10, signal);
        for (const double density : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(what) + (density > 1 ? ", two pixels a point" : ""));
            const ScopeRefresh view = run.refresh(0, static_cast<std::size_t>(1148 * density));
            const ScopeSeriesView plain = every_sample(run.series()[0], view.window);
            ASSERT_GT(plain.path.size(), 200000U);
            LonePlot lone(QSizeF(1148, 132), density);
            const QImage without = lone.painted();
            QImage stroke = without;
            stroke_every_point(stroke, lone.screen(), density > 1 ? view.series[0].path : plain.path, day_scope_curve);
            lone.plot.set_path(ScopeSeriesPath(view.series[0].path));
            const int differing =
                expect_same_but_antialiasing(stroke, lone.painted(), without, lone.pixels(), day_scope_curve);
            std::printf("%s at %.0f pixels a point: %d pixels differ by their antialiasing\n", what, density,
                        differing);
        }
    }
}

class ScopePlotFramesTest : public MainWindowFixture {
protected:
    ~ScopePlotFramesTest() override
    {
        state.set_scope_series(nullptr);
        state.set_scope_time_labels(nullptr);
        settle();
    }

    void open_scope()
    {
        show_window(1200, 760);
        click(item("scopeTab"));
        settle();
        ASSERT_NE(item("scopePage"), nullptr);
        state.set_scope_series(&series);
        state.set_scope_time_labels(&labels);
    }

    QImage frame_of(const ScopeSeriesView& view)
    {
        series.set_series({view});
        settle();
        return grab();
    }

    TimeZoneOverride utc;
    ScopeSeriesModel series;
    QStringListModel labels;
};

TEST_F(ScopePlotFramesTest, AWindowFullAtTheLineRateDrawsAsEverySampleWould)
{
    ASSERT_NO_FATAL_FAILURE(open_scope());
    for (double seconds : {10.0, 100.0}) {
        SCOPED_TRACE(seconds);
        ScopeRun run(ScopeSetup{{"sine="}, std::nullopt, static_cast<std::uint32_t>(seconds)});
        feed_line_rate(run, seconds, noisy_sine(seconds * 1000 + 700));
        // The window tells the controller how many pixel columns a plot screen has.
        const int columns = state.scope_plot_columns();
        ASSERT_EQ(columns, 1148);
        const ScopeRefresh view = run.refresh(0, static_cast<std::size_t>(columns));
        ASSERT_EQ(view.series.size(), 1U);
        const ScopeSeriesView& shown = view.series[0];
        const ScopeSeriesView plain = every_sample(run.series()[0], view.window);
        // Every text and every dot as the plain way has them.
        ScopeSeriesView texts = shown;
        texts.path = plain.path;
        EXPECT_EQ(texts, plain);
        // Four points a quarter of a pixel column at most, where the plain way has 20,000 a second.
        EXPECT_LE(shown.path.size(), 16U * columns);

        // The curves alone (without the value labels, which stand over them), then with the
        // dots on top.
        ScopeSeriesView plain_curve = plain;
        plain_curve.points.clear();
        plain_curve.window_min_text.clear();
        plain_curve.window_max_text.clear();
        ScopeSeriesView shown_curve = shown;
        shown_curve.points.clear();
        shown_curve.window_min_text.clear();
        shown_curve.window_max_text.clear();
        ScopeSeriesView blank = plain_curve;
        blank.path.clear();
        frame_of(blank);
        QQuickItem* plot = item("scopePlot");
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->width(), columns);
        const QRect screen = window_rect(plot).toAlignedRect();
        for (bool day : {true, false}) {
            SCOPED_TRACE(day ? "day" : "night");
            set_day(day);
            const QColor colour = day ? day_scope_curve : QColor("#FFE600");
            const QImage without = frame_of(blank);
            const QImage thinned_curve = frame_of(shown_curve);
            QImage stroke = without;
            stroke_every_point(stroke, screen, plain.path, colour);
            const int differing = expect_same_but_antialiasing(stroke, thinned_curve, without, screen, colour);
            std::printf("%.0f s window, %s: %d pixels differ by their antialiasing\n", seconds, day ? "day" : "night",
                        differing);
            // Every sample handed to the plot draws the same as the thinned curve.
            const QImage every_curve = frame_of(plain_curve);
            expect_same_but_antialiasing(every_curve, thinned_curve, without, screen, colour);
            // The dots are the same, so with them the frames differ only where the curves do
            // (in one theme: the other draws the same shapes in other colours).
            if (!day)
                continue;
            const QImage everything = frame_of(plain);
            const QImage thinned = frame_of(shown);
            for (int y = 0; y < everything.height(); ++y) {
                for (int x = 0; x < everything.width(); ++x) {
                    if (everything.pixel(x, y) != thinned.pixel(x, y)) {
                        ASSERT_NE(every_curve.pixel(x, y), thinned_curve.pixel(x, y)) << x << "," << y;
                    }
                }
            }
        }
    }
}

// A long curve against the same points drawn as one stroke with the plot's pen: in pieces,
// and as the plot draws it (filling what the strokes cover where the points crowd, stroking in
// pieces where the line goes back), the same pixels but for the antialiasing. A dense band at
// the line rate, a smooth curve and one that goes back and forth.
TEST(ScopePlotPieces, ALongCurveDrawsAsOneStrokeWould)
{
    const QSizeF size(1148, 132);
    std::mt19937 rng(35);
    std::uniform_real_distribution<double> noise(-1, 1);
    const std::vector<std::pair<const char*, std::function<QPointF(int, int)>>> curves = {
        {"dense band", [&](int i, int n) {
             return QPointF(1000.0 * i / n, 500 + 300 * std::sin(i / 700.0) + 150 * noise(rng));
         }},
        {"smooth", [](int i, int n) { return QPointF(1000.0 * i / n, 500 + 400 * std::sin(i / 90.0)); }},
        {"back and forth", [&](int i, int) {
             return QPointF(500 + 450 * std::sin(i / 50.0), 500 + 400 * std::cos(i / 37.0) + 20 * noise(rng));
         }},
    };
    for (const auto& [what, at] : curves) {
        SCOPED_TRACE(what);
        constexpr int n = 6000;
        std::vector<ScopePathPoint> path;
        for (int i = 0; i < n; ++i) {
            const QPointF p = at(i, n);
            path.push_back({scope_tenths(p.x()), scope_tenths(p.y())});
        }
        QPolygonF line;
        for (const ScopePathPoint& p : path)
            line << QPointF(p.x / 10.0 * size.width() / 1000, p.y / 10.0 * size.height() / 1000);
        LonePlot lone(size);
        const QImage without = lone.painted();
        lone.plot.set_path(ScopeSeriesPath(path));
        ASSERT_EQ(lone.plot.curve().points.size(), static_cast<std::size_t>(n));
        const QImage plotted = lone.painted();
        QImage one_stroke = without;
        QImage pieces = without;
        for (QImage* image : {&one_stroke, &pieces}) {
            QPainter painter(image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(day_scope_curve, 2.0));
            if (image == &pieces)
                ScopePlot::stroke_in_pieces(&painter, line);
            else
                painter.drawPolyline(line);
        }
        const int differing = expect_same_but_antialiasing(one_stroke, pieces, without, lone.screen(), day_scope_curve);
        const int plot_differing = expect_same_but_antialiasing(one_stroke, plotted, without, lone.screen(), day_scope_curve);
        std::printf("%s: %d pixels differ by their antialiasing in pieces, %d as plotted\n", what, differing,
                    plot_differing);
    }
}

} // namespace
} // namespace kelvo
