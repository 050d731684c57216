// The plot of a window filled at the line rate, as a refresh hands it to the window, against
// the plot of every sample of that window drawn from a plain reference: the same texts, the
// same dots, and the same pixels but for the antialiasing along the curve. In both themes.
#include <QImage>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "app/scope/scope_series_model.hpp"
#include "core/scope/scope_run.hpp"
#include "tests/support/time_zone_override.hpp"
#include "tests/ui/support/main_window_fixture.hpp"

namespace kelvo {
namespace {

// 2026-03-03 09:15:02.007 UTC.
constexpr double morning_ms = 1772529302007.0;

std::string one_decimal(double v)
{
    char buffer[64];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1).ptr};
}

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
        row.path_commands += (i == 0 ? "M " : "L ") + one_decimal(px) + " " + one_decimal(py) + " ";
        if (i % step == 0)
            row.points.push_back({static_cast<float>(px / 1000.0), static_cast<float>(py / 1000.0)});
    }
    return row;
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

// A board counter at the line rate: 20 samples a millisecond (20,000 a second) for the whole
// window and a little more, so that the window slides. A slow sine with a fast ripple and
// noise on it, a step, and lone spikes either way that only one sample in thousands carries.
void feed_line_rate(ScopeRun& run, double seconds)
{
    std::mt19937 rng(35);
    std::uniform_int_distribution<int> noise(-40, 40);
    const auto ms = static_cast<int>(seconds * 1000) + 700;
    std::size_t n = 0;
    for (int t = 0; t < ms; ++t) {
        for (int k = 0; k < 20; ++k, ++n) {
            const double at = t + k / 20.0;
            double v = 800 * std::sin(2 * std::numbers::pi * at / 6000) + 150 * std::sin(2 * std::numbers::pi * at / 37);
            v += noise(rng);
            if (t > ms * 2 / 5 && t < ms / 2)
                v += 600;
            if (n % 7919 == 0)
                v += 2500;
            if (n % 12007 == 0)
                v -= 2200;
            run.take_line(morning_ms + t, "[Core0] sine=" + std::to_string(std::lround(v)));
        }
    }
}

// Whether a pixel of `image` or one of its eight neighbours carries the curve.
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

TEST_F(ScopePlotFramesTest, AWindowFullAtTheLineRateDrawsAsEverySampleWould)
{
    ASSERT_NO_FATAL_FAILURE(open_scope());
    for (double seconds : {10.0, 100.0}) {
        SCOPED_TRACE(seconds);
        ScopeRun run(ScopeSetup{{"sine="}, std::nullopt, static_cast<std::uint32_t>(seconds)});
        feed_line_rate(run, seconds);
        const ScopeRefresh view = run.refresh(0);
        ASSERT_EQ(view.series.size(), 1U);
        const ScopeSeriesView& shown = view.series[0];
        const ScopeSeriesView plain = every_sample(run.series()[0], view.window);
        // Every text and every dot as the plain way has them.
        ScopeSeriesView texts = shown;
        texts.path_commands = plain.path_commands;
        EXPECT_EQ(texts, plain);
        EXPECT_EQ(shown.points.size(), plain.points.size());

        ScopeSeriesView blank = plain;
        blank.path_commands.clear();
        frame_of(blank);
        QQuickItem* plot = item("scopePlot");
        ASSERT_NE(plot, nullptr);
        const QRect screen = window_rect(plot).toAlignedRect();
        for (bool day : {true, false}) {
            SCOPED_TRACE(day ? "day" : "night");
            set_day(day);
            const QImage everything = frame_of(plain);
            const QImage thinned = frame_of(shown);
            const QImage without = frame_of(blank);
            ASSERT_EQ(everything.size(), thinned.size());
            const QColor curve = day ? QColor("#D98A00") : QColor("#FFE600");
            // Which pixels of the screen each curve reaches.
            const auto touched_by = [&](const QImage& image) {
                std::vector<std::vector<bool>> touched(screen.height(), std::vector<bool>(screen.width()));
                for (int y = 0; y < screen.height(); ++y)
                    for (int x = 0; x < screen.width(); ++x)
                        touched[y][x] = image.pixel(screen.x() + x, screen.y() + y) !=
                                        without.pixel(screen.x() + x, screen.y() + y);
                return touched;
            };
            const auto by_every = touched_by(everything);
            const auto by_thinned = touched_by(thinned);
            int differing = 0;
            int curve_pixels = 0;
            for (int y = 0; y < everything.height(); ++y) {
                for (int x = 0; x < everything.width(); ++x) {
                    const bool on_screen = screen.contains(x, y);
                    const int sx = x - screen.x();
                    const int sy = y - screen.y();
                    if (on_screen && by_every[sy][sx])
                        ++curve_pixels;
                    // Where the curve covers a pixel whole, the other curve reaches it too.
                    if (on_screen && everything.pixelColor(x, y) == curve) {
                        ASSERT_TRUE(by_thinned[sy][sx]) << "thinned curve misses " << sx << "," << sy;
                    }
                    if (on_screen && thinned.pixelColor(x, y) == curve) {
                        ASSERT_TRUE(by_every[sy][sx]) << "thinned curve adds " << sx << "," << sy;
                    }
                    if (everything.pixel(x, y) == thinned.pixel(x, y))
                        continue;
                    ++differing;
                    // Otherwise a pixel differs only on the edge of both curves.
                    ASSERT_TRUE(on_screen) << x << "," << y;
                    ASSERT_TRUE(curve_near(by_every, sx, sy) && curve_near(by_thinned, sx, sy))
                        << "differs away from the curve at " << sx << "," << sy;
                }
            }
            std::printf("%.0f s window, %s: %d of %d curve pixels differ by their antialiasing\n", seconds,
                        day ? "day" : "night", differing, curve_pixels);
        }
    }
}

} // namespace
} // namespace kelvo
