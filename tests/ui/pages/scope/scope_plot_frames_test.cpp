// The plot's curve against the plainest way to draw it, a stroke of the pen through every
// sample of the window. A curve of a few dozen points looks exactly as that stroke; a window
// filled at the line rate (noisy, smooth, a saw-tooth) differs from it only in the
// antialiasing along its edges, in the real window as on its own, in both themes, with the
// same texts and dots. A crowded curve against what the stroke through its own points covers,
// column by column and pixel by pixel, and against how far the stroke through every sample
// reaches at crests and troughs. The ends of a long curve that ends inside the plot against
// one stroke with the pen's own square caps. And a long line, which the plot strokes in
// pieces, against one stroke.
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
void stroke_every_point(QImage& image, const QRect& screen, const std::vector<ScopePathPoint>& path,
                        const QColor& colour)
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
                touched[y][x] =
                    image.pixel(screen.x() + x, screen.y() + y) != without.pixel(screen.x() + x, screen.y() + y);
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
// of the pen through them draws.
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

// What the plot's pen stroking `line` covers of each pixel of `size`, as shares from 0 to 1
// row by row: the stroke filled without antialiasing on a grid of 8 × 8 points a pixel, so
// that where its pieces overlap each point still counts once (an antialiased stroke through
// thousands of points sums the overlapping pieces' coverage along its edges). In pieces, as
// the plot strokes a long line, which without antialiasing cover exactly what one stroke does.
std::vector<double> stroke_cover(const QPolygonF& line, QSize size)
{
    constexpr int grid = 8;
    QImage fine(size * grid, QImage::Format_Alpha8);
    fine.fill(0);
    {
        QPainter painter(&fine);
        painter.scale(grid, grid);
        painter.setPen(QPen(Qt::black, 2.0));
        // A point repeated adds nothing to the stroke; left in, the stroker may drop the bevel
        // of the turn it stands at.
        QPolygonF distinct;
        for (const QPointF& p : line)
            if (distinct.isEmpty() || p != distinct.last())
                distinct << p;
        ScopePlot::stroke_in_pieces(&painter, distinct);
    }
    std::vector<double> cover(static_cast<std::size_t>(size.width() * size.height()));
    for (int fy = 0; fy < fine.height(); ++fy) {
        const uchar* row = fine.constScanLine(fy);
        double* out = cover.data() + static_cast<std::ptrdiff_t>(fy / grid) * size.width();
        for (int fx = 0; fx < fine.width(); ++fx)
            out[fx / grid] += row[fx] != 0 ? 1.0 / (grid * grid) : 0.0;
    }
    return cover;
}

// The top and the bottom of what a column covers, to a fraction of a pixel: from its most
// covered row in `reference`, as far up and down as the shares of the rows above and below it
// add up to. An edge moved a tenth of a pixel moves them by a tenth.
struct ColumnExtent {
    double top = 0;
    double bottom = 0;
    bool empty = true;
};

std::vector<ColumnExtent> column_extents(const std::vector<double>& cover, const std::vector<double>& reference,
                                         QSize size)
{
    std::vector<ColumnExtent> extents(static_cast<std::size_t>(size.width()));
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y * size.width() + x); };
    for (int x = 0; x < size.width(); ++x) {
        int most = 0;
        for (int y = 1; y < size.height(); ++y)
            most = reference[at(x, y)] > reference[at(x, most)] ? y : most;
        ColumnExtent& extent = extents[static_cast<std::size_t>(x)];
        extent.top = most;
        extent.bottom = most;
        for (int y = 0; y < most; ++y)
            extent.top -= cover[at(x, y)];
        for (int y = most; y < size.height(); ++y)
            extent.bottom += cover[at(x, y)];
        for (int y = 0; y < size.height(); ++y)
            extent.empty = extent.empty && cover[at(x, y)] == 0;
    }
    return extents;
}

// The share of the curve's colour that a pixel holds over what lies beneath, read off the
// channel where the two differ most.
double curve_share(QRgb at, QRgb beneath, const QColor& curve)
{
    if (at == beneath)
        return 0;
    const int c[] = {curve.red(), curve.green(), curve.blue()};
    const int p[] = {qRed(at), qGreen(at), qBlue(at)};
    const int b[] = {qRed(beneath), qGreen(beneath), qBlue(beneath)};
    int widest = 0;
    for (int i = 1; i < 3; ++i)
        widest = std::abs(c[i] - b[i]) > std::abs(c[widest] - b[widest]) ? i : widest;
    return static_cast<double>(p[widest] - b[widest]) / (c[widest] - b[widest]);
}

// A frame with the curve against the frame without it: the share of the curve's colour that
// each pixel holds over what lies beneath. Every pixel must hold the curve's colour blended
// over what lies beneath, each channel on the line from the one to the other (by a unit of
// rounding), so the curve keeps its hue at its edges.
std::vector<double> curve_cover(const QImage& frame, const QImage& without, const QColor& curve)
{
    const QSize size = frame.size();
    std::vector<double> cover(static_cast<std::size_t>(size.width() * size.height()));
    const int c[] = {curve.red(), curve.green(), curve.blue()};
    int off_colour = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb at = frame.pixel(x, y);
            const QRgb beneath = without.pixel(x, y);
            if (at == beneath)
                continue;
            const int p[] = {qRed(at), qGreen(at), qBlue(at)};
            const int b[] = {qRed(beneath), qGreen(beneath), qBlue(beneath)};
            const double share = curve_share(at, beneath, curve);
            cover[static_cast<std::size_t>(y * size.width() + x)] = share;
            bool on_line = share >= -0.01 && share <= 1.01;
            for (int i = 0; i < 3; ++i)
                on_line = on_line && std::abs(p[i] - (b[i] + share * (c[i] - b[i]))) <= 2.0;
            if (!on_line && off_colour++ < 3)
                ADD_FAILURE() << "the curve's colour is lost at " << x << "," << y << ": "
                              << QColor(at).name().toStdString() << " over " << QColor(beneath).name().toStdString();
        }
    }
    EXPECT_EQ(off_colour, 0) << "pixels off the curve's colour";
    return cover;
}

// A crowded curve, painted by what its strokes cover, against the same points stroked with
// the plot's pen, column by column and pixel by pixel: each column reaches as high and as low
// (the caps at both ends, the bevels on the outer side of each turn, and half the pen's width
// past the highest and lowest points included), each pixel holds the share the stroke covers
// of it but for the quarter of a column the painting resolves, one that the stroke covers
// whole with its neighbours above and below holds the curve's very colour, and every other
// holds that colour blended over the screen, by day and by night.
TEST(ScopePlotLook, ACrowdedCurveCoversColumnByColumnWhatItsStrokeCovers)
{
    const QSize size(1148, 132);
    // A full-range sine over a window of 100 s filled at the line rate, as the window hands it
    // over (each quarter column thinned to a few points).
    ScopeRun run(ScopeSetup{{"sine="}, std::nullopt, 100});
    feed_line_rate(run, 100, [](double at, std::size_t) { return 1000 * std::sin(at / 5); });
    const std::vector<ScopePathPoint> window = run.refresh(0, static_cast<std::size_t>(size.width())).series[0].path;
    ASSERT_GT(window.size(), static_cast<std::size_t>(size.width()));

    // Others of 20,000 points, in the path's units (1000 across and down).
    const auto curve_of = [](double from, double to, const std::function<double(double)>& height) {
        constexpr int n = 20000;
        std::vector<ScopePathPoint> path;
        for (int i = 0; i < n; ++i) {
            const double x = from + (to - from) * i / (n - 1);
            path.push_back({scope_tenths(x), scope_tenths(height(x))});
        }
        return path;
    };
    // Stairs: up steeply, then level, then up again; each step's two turns have their bevels
    // on opposite sides of the curve.
    const auto stairs = [](double x) {
        const double step = std::fmod(x, 40);
        return 900 - 40 * std::floor(x / 40) - (step < 10 ? 40 * step / 10 : 40);
    };
    const std::vector<std::pair<const char*, std::vector<ScopePathPoint>>> cases = {
        {"full-range sine in a 100 s window", window},
        {"slow full-range sine", curve_of(0, 1000, [](double x) { return 500 + 460 * std::sin(x / 40); })},
        {"steep full-range sine", curve_of(0, 1000, [](double x) { return 500 + 460 * std::sin(x / 1.5); })},
        {"starting and ending inside the plot",
         curve_of(150.3, 849.7, [](double x) { return 700 - 0.5 * x + 30 * std::sin(x); })},
        {"stairs", curve_of(0, 1000, stairs)},
        {"sharp turns up and down",
         curve_of(0, 1000, [](double x) { return 500 + 12 * std::abs(std::fmod(x, 60) - 30); })},
    };
    for (const auto& [what, path] : cases) {
        QPolygonF line;
        for (const ScopePathPoint& p : path)
            line << QPointF(p.x / 10.0 * size.width() / 1000.0, p.y / 10.0 * size.height() / 1000.0);
        const std::vector<double> stroke = stroke_cover(line, size);
        const std::vector<ColumnExtent> stroke_extents = column_extents(stroke, stroke, size);
        for (const bool day : {true, false}) {
            SCOPED_TRACE(std::string(what) + (day ? ", by day" : ", by night"));
            LonePlot lone(size);
            if (!day)
                give_night_look(lone.plot);
            const QImage without = lone.painted();
            lone.plot.set_path(ScopeSeriesPath(path));
            const QImage frame = lone.painted();
            const std::vector<double> band = curve_cover(frame, without, day ? day_scope_curve : night_scope_curve);

            const std::vector<ColumnExtent> band_extents = column_extents(band, stroke, size);
            // A quarter of a column resolves an edge as steep as s pixels a pixel to s / 8.
            int columns_off = 0;
            for (int x = 0; x < size.width(); ++x) {
                const auto steepness = [&](double ColumnExtent::*edge) {
                    const double here = stroke_extents[static_cast<std::size_t>(x)].*edge;
                    double most = 0;
                    for (const int next : {x - 1, x + 1})
                        if (next >= 0 && next < size.width() && !stroke_extents[static_cast<std::size_t>(next)].empty)
                            most =
                                std::max(most, std::abs(stroke_extents[static_cast<std::size_t>(next)].*edge - here));
                    return most;
                };
                const ColumnExtent& b = band_extents[static_cast<std::size_t>(x)];
                const ColumnExtent& s = stroke_extents[static_cast<std::size_t>(x)];
                const bool same = b.empty == s.empty &&
                                  std::abs(b.top - s.top) <= 0.25 + steepness(&ColumnExtent::top) / 8 &&
                                  std::abs(b.bottom - s.bottom) <= 0.25 + steepness(&ColumnExtent::bottom) / 8;
                if (!same && columns_off++ < 3)
                    ADD_FAILURE() << "column " << x << " covers " << b.top << " to " << b.bottom << ", the stroke "
                                  << s.top << " to " << s.bottom;
            }
            EXPECT_EQ(columns_off, 0) << "columns off the stroke's extent";

            int pixels_off = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const auto at = static_cast<std::size_t>(y * size.width() + x);
                    const bool inside = stroke[at] == 1 && y > 0 && y + 1 < size.height() &&
                                        stroke[at - static_cast<std::size_t>(size.width())] == 1 &&
                                        stroke[at + static_cast<std::size_t>(size.width())] == 1;
                    const bool off = inside ? frame.pixelColor(x, y) != (day ? day_scope_curve : night_scope_curve)
                                            : std::abs(band[at] - stroke[at]) > 0.3;
                    if (off && pixels_off++ < 3)
                        ADD_FAILURE() << "pixel " << x << "," << y << " holds " << band[at]
                                      << " of the curve's colour, " << frame.pixelColor(x, y).name().toStdString()
                                      << ", the stroke covers " << stroke[at];
                }
            }
            EXPECT_EQ(pixels_off, 0) << "pixels off the stroke's cover";
        }
    }
}

// What one stroke of the plot's pen through `line` (logical pixels) covers of each device pixel
// of `window`, at `density` device pixels a logical one, as shares from 0 to 1 row by row: the
// pen with its own square caps and bevel joins, filled without antialiasing on a grid of 8 × 8
// points a device pixel.
std::vector<double> one_stroke_cover(const QPolygonF& line, double density, const QRect& window)
{
    constexpr int grid = 8;
    QImage fine(window.size() * grid, QImage::Format_Alpha8);
    fine.fill(0);
    {
        QPainter painter(&fine);
        painter.scale(grid, grid);
        painter.translate(-window.topLeft());
        painter.scale(density, density);
        painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // A point repeated adds nothing to the stroke; left in, the stroker may drop the bevel
        // of the turn it stands at.
        QPolygonF distinct;
        for (const QPointF& p : line)
            if (distinct.isEmpty() || p != distinct.last())
                distinct << p;
        painter.drawPolyline(distinct);
    }
    std::vector<double> cover(static_cast<std::size_t>(window.width() * window.height()));
    for (int fy = 0; fy < fine.height(); ++fy) {
        const uchar* row = fine.constScanLine(fy);
        double* out = cover.data() + static_cast<std::ptrdiff_t>(fy / grid) * window.width();
        for (int fx = 0; fx < fine.width(); ++fx)
            out[fx / grid] += row[fx] != 0 ? 1.0 / (grid * grid) : 0.0;
    }
    return cover;
}

// A long curve that starts and ends inside the plot, level or climbing there: around each end
// each pixel holds the share that one stroke of the pen through its points covers, its square
// cap included, but for the antialiasing. The cap reaches a logical pixel past the end, so a
// cap of half that length or none leaves a pixel beside the end short by half of it or more.
// Of a few hundred points (stroked in pieces) and of twenty thousand (painted as what its
// strokes cover), at one and two device pixels a logical one, by day and by night. Only the
// share is read: a stroked curve's edges need not keep the hue as closely as a painted one's.
TEST(ScopePlotLook, ACurveEndingInsideThePlotHasTheSquareCapsOfOneStroke)
{
    const QSizeF size(1148, 132);
    constexpr double from = 150.3;
    constexpr double to = 849.7;
    // Three whole waves between the ends, so that both ends lie on the middle line.
    const auto wave = [](double x) { return 2 * std::numbers::pi * 3 * (x - from) / (to - from); };
    const std::vector<std::pair<const char*, std::function<double(double)>>> shapes = {
        {"level at its ends", [&](double x) { return 700 - 200 * std::cos(wave(x)); }},
        {"climbing at its ends", [&](double x) { return 500 - 400 * std::sin(wave(x)); }},
    };
    for (const int n : {600, 20000}) {
        for (const auto& [what, height] : shapes) {
            std::vector<ScopePathPoint> path;
            for (int i = 0; i < n; ++i) {
                const double x = from + (to - from) * i / (n - 1);
                path.push_back({scope_tenths(x), scope_tenths(height(x))});
            }
            QPolygonF line;
            for (const ScopePathPoint& p : path)
                line << QPointF(p.x / 10.0 * size.width() / 1000.0, p.y / 10.0 * size.height() / 1000.0);
            for (const double density : {1.0, 2.0}) {
                // Four logical pixels around each end, in device pixels.
                std::vector<QRect> ends;
                for (const QPointF& end : {line.first(), line.last()})
                    ends.push_back(QRectF((end - QPointF(4, 4)) * density, QSizeF(8, 8) * density).toAlignedRect());
                std::vector<std::vector<double>> strokes;
                for (const QRect& around : ends)
                    strokes.push_back(one_stroke_cover(line, density, around));
                for (const bool day : {true, false}) {
                    SCOPED_TRACE(std::string(what) + ", " + std::to_string(n) + " points, " +
                                 std::to_string(static_cast<int>(density)) + " pixels a point" +
                                 (day ? ", by day" : ", by night"));
                    LonePlot lone(size, density);
                    if (!day)
                        give_night_look(lone.plot);
                    const QImage without = lone.painted();
                    lone.plot.set_path(ScopeSeriesPath(path));
                    const QImage frame = lone.painted();
                    int pixels_off = 0;
                    for (std::size_t e = 0; e < ends.size(); ++e) {
                        const QRect& around = ends[e];
                        for (int y = around.top(); y <= around.bottom(); ++y) {
                            for (int x = around.left(); x <= around.right(); ++x) {
                                const double plotted = curve_share(frame.pixel(x, y), without.pixel(x, y),
                                                                   day ? day_scope_curve : night_scope_curve);
                                const double stroked = strokes[e][static_cast<std::size_t>(
                                    (y - around.top()) * around.width() + x - around.left())];
                                if (std::abs(plotted - stroked) > 0.3 && pixels_off++ < 3)
                                    ADD_FAILURE() << "pixel " << x << "," << y << " holds " << plotted
                                                  << " of the curve's colour, the stroke covers " << stroked;
                            }
                        }
                    }
                    EXPECT_EQ(pixels_off, 0) << "pixels at the curve's ends off the stroke's cover";
                }
            }
        }
    }
}

// The window's samples as the plot's pen would go through them, in device pixels of `size`,
// each at its very position (not rounded to the tenths the path hands over).
QPolygonF every_sample_line(const ScopeRun::Series& series, const ScopeWindowEdges& window, QSize size)
{
    std::vector<ScopeSamplePoint> inside;
    for (const ScopeSamplePoint& s : series.samples.samples())
        if (s.position >= window.left && s.position <= window.left + window.span)
            inside.push_back(s);
    const auto [low, high] = std::minmax_element(inside.begin(), inside.end(),
                                                 [](const auto& a, const auto& b) { return a.value < b.value; });
    const double wmin = static_cast<double>(low->value);
    const double wmax = static_cast<double>(high->value);
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(inside.size()));
    for (const ScopeSamplePoint& s : inside)
        line << QPointF((s.position - window.left) / window.span * size.width(),
                        ((1.0 - (static_cast<double>(s.value) - wmin) / (wmax - wmin)) * 920.0 + 40.0) * size.height() /
                            1000.0);
    return line;
}

// A crowded curve as the window hands it over, against the pen stroked through every sample of
// the window at its very position: each column reaches as high and as low, crests and troughs
// included. Where a sine's crest runs level for a few samples the stroke stands half the pen's
// width above it, a pixel over the crest; where noise turns back at its extremes it stops at
// them. Within a quarter of a pixel and a sixteenth (where the curve runs level only a value
// inside a crest, the stroke stands a little above it too), and for a steep edge what moving it
// a quarter of a column does (the curve is thinned in quarter columns). Noise holds to that in
// all but one column in a hundred: there two neighbouring samples a millisecond apart (a
// hundredth of a pixel) may land a tenth of the path apart and slant a steep step, or the
// curve runs level a few values inside an extreme.
TEST(ScopePlotLook, ACrowdedCurveReachesWhatItsEverySampleStrokeReaches)
{
    const QSize size(1148, 132);
    std::mt19937 rng(35);
    std::uniform_int_distribution<int> noise(-1000, 1000);
    // Over a 100 s window: the sine at the line rate, 20 samples a millisecond; the noise at two
    // (each column still holds 174 samples), as the stroke through two million samples of noise
    // takes many seconds to draw.
    struct Input {
        const char* what;
        int per_ms;
        Signal signal;
        int columns_let_off;
    };
    const Input inputs[] = {
        {"full-range sine", 20, [](double at, std::size_t) { return 1000 * std::sin(at / 5); }, 0},
        {"noise over the whole range", 2, [&](double, std::size_t) { return noise(rng); }, size.width() / 100},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.what);
        ScopeRun run(ScopeSetup{{"sine="}, std::nullopt, 100});
        std::size_t n = 0;
        for (int t = 0; t < 100700; ++t)
            for (int k = 0; k < input.per_ms; ++k, ++n)
                run.take_line(morning_ms + t, "[Core0] sine=" + std::to_string(std::lround(input.signal(
                                                                    t + static_cast<double>(k) / input.per_ms, n))));
        const ScopeRefresh view = run.refresh(0, static_cast<std::size_t>(size.width()));
        const std::vector<double> stroke = stroke_cover(every_sample_line(run.series()[0], view.window, size), size);
        const std::vector<ColumnExtent> stroke_extents = column_extents(stroke, stroke, size);
        LonePlot lone(size);
        const QImage without = lone.painted();
        lone.plot.set_path(ScopeSeriesPath(view.series[0].path));
        ASSERT_GT(lone.plot.curve().points.size(), static_cast<std::size_t>(size.width()));
        const std::vector<double> band = curve_cover(lone.painted(), without, day_scope_curve);
        const std::vector<ColumnExtent> band_extents = column_extents(band, stroke, size);

        int columns_off = 0;
        std::vector<double> band_heights;
        std::vector<double> stroke_heights;
        for (int x = 0; x < size.width(); ++x) {
            const auto column = [](const std::vector<ColumnExtent>& extents, int at) {
                return extents[static_cast<std::size_t>(at)];
            };
            const auto steepness = [&](double ColumnExtent::*edge) {
                double most = 0;
                for (const int next : {x - 1, x + 1})
                    if (next >= 0 && next < size.width() && !column(stroke_extents, next).empty)
                        most = std::max(most,
                                        std::abs(column(stroke_extents, next).*edge - column(stroke_extents, x).*edge));
                return most;
            };
            const ColumnExtent b = column(band_extents, x);
            const ColumnExtent s = column(stroke_extents, x);
            band_heights.push_back(b.bottom - b.top);
            stroke_heights.push_back(s.bottom - s.top);
            const bool same = b.empty == s.empty &&
                              std::abs(b.top - s.top) <= 0.25 + 1.0 / 16 + steepness(&ColumnExtent::top) / 4 &&
                              std::abs(b.bottom - s.bottom) <= 0.25 + 1.0 / 16 + steepness(&ColumnExtent::bottom) / 4;
            if (!same && columns_off++ < input.columns_let_off + 3)
                std::printf("column %d covers %.2f to %.2f, every sample stroked %.2f to %.2f\n", x, b.top, b.bottom,
                            s.top, s.bottom);
        }
        EXPECT_LE(columns_off, input.columns_let_off) << "columns off the stroke's extent";
        const auto middle = [](std::vector<double> heights) {
            std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                             heights.end());
            return heights[heights.size() / 2];
        };
        std::printf("%s: the middle column %.2f px tall, every sample stroked %.2f px; %zu points, %d columns off\n",
                    input.what, middle(band_heights), middle(stroke_heights), view.series[0].path.size(), columns_off);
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
        ASSERT_NE(maybe_item("scopePage"), nullptr);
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
        // Four points a quarter of a pixel column, where the plain way has 20,000 a second.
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
        EXPECT_EQ(plot->width(), columns);
        const QRect screen = window_rect(plot).toAlignedRect();
        for (bool day : {true, false}) {
            SCOPED_TRACE(day ? "day" : "night");
            set_day(day);
            const QColor colour = day ? day_scope_curve : night_scope_curve;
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
        {"dense band",
         [&](int i, int n) { return QPointF(1000.0 * i / n, 500 + 300 * std::sin(i / 700.0) + 150 * noise(rng)); }},
        {"smooth", [](int i, int n) { return QPointF(1000.0 * i / n, 500 + 400 * std::sin(i / 90.0)); }},
        {"back and forth",
         [&](int i, int) {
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
        const int plot_differing =
            expect_same_but_antialiasing(one_stroke, plotted, without, lone.screen(), day_scope_curve);
        std::printf("%s: %d pixels differ by their antialiasing in pieces, %d as plotted\n", what, differing,
                    plot_differing);
    }
}

} // namespace
} // namespace kelvo
