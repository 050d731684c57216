/*
 * Tests the scope view's text and geometry: clock and CSV time texts, x-axis labels, one-decimal
 * number writing, the mapping of samples inside a time window onto a 1000-unit box as path
 * commands and normalized points, point thinning, and how ScopeRun places its window. Every test
 * runs on the fixture, whose TimeZoneOverride lets a test switch the local zone. Results are
 * compared as exact strings, so any change to rounding, spacing or locale handling shows up here.
 */
#include "core/scope/scope_clock.hpp"
#include "core/scope/scope_run.hpp"
#include "core/scope/scope_series_view.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>

#include "tests/support/time_zone_override.hpp"

namespace kelvo {
namespace {

// 2026-03-03 09:15:02.007 UTC.
constexpr double morning_ms = 1772529302007.0;

class ScopeViewTest : public ::testing::Test {
protected:
    // Until zone.use is called, local time matches UTC, since the UTC instant above formats as
    // 09:15:02.
    TimeZoneOverride zone;
};

TEST_F(ScopeViewTest, ClockTextsAreLocalAndEmptyForNoDate)
{
    EXPECT_EQ(format_clock_time(morning_ms), "09:15:02");
    EXPECT_EQ(format_csv_time(morning_ms), "09:15:02:007");
    EXPECT_EQ(format_csv_time(-1.0), "23:59:59:999"); // just before 1970
    // In POSIX TZ syntax "XYZ-9" is nine hours east of UTC, so 09:15 becomes 18:15.
    zone.use("XYZ-9");
    EXPECT_EQ(format_clock_time(morning_ms), "18:15:02");
    // Values that are not finite or lie far outside any calendar range give empty texts for both
    // formats.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e19}) {
        EXPECT_EQ(format_clock_time(bad), "") << bad;
        EXPECT_EQ(format_csv_time(bad), "") << bad;
    }
}

TEST_F(ScopeViewTest, XLabelsRoundHalvesAwayFromZeroAndSaturate)
{
    struct Case {
        double value;
        const char* text;
    };
    // ±1e30 saturate to the int64 limits, and NaN gives no text.
    const Case cases[] = {{2.5, "3"},   {-2.5, "-3"}, {2.4999, "2"}, {0.0, "0"}, {1e30, "9223372036854775807"},
                          {-1e30, "-9223372036854775808"}, {std::nan(""), ""}};
    for (const Case& c : cases)
        EXPECT_EQ(format_x_label(c.value), c.text) << c.value;
}

std::deque<ScopeSamplePoint> samples_of(std::initializer_list<std::pair<double, std::int64_t>> given)
{
    std::deque<ScopeSamplePoint> out;
    for (auto [p, v] : given)
        out.push_back({p, v});
    return out;
}

// The window's first two numbers act as left edge and span. Samples at 1000, 2000 and 3000 map to
// x = (p − 1000) / 2000 × 1000, giving 0, 500 and 1000. Y keeps a 40-unit margin: y = 960 − (v −
// 0) / (10 − 0) × 920, so 10 gives 40 and 5 gives 500.
TEST_F(ScopeViewTest, PathAndPointsScaleTheWindowIntoTheBox)
{
    // A German locale must not turn the decimal point into a comma.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    SeriesStats stats;
    for (std::int64_t v : {0, 10, 5, -100})
        stats.add(v);
    const ScopeWindowEdges window{1000.0, 2000.0, "a", "b"};
    // -100 lies before the window: it counts for min and max but not for the plot.
    const auto samples = samples_of({{500, -100}, {1000, 0}, {2000, 10}, {3000, 5}});
    const ScopeSeriesView row = scope_series_row("v=", stats, samples, window);
    // Restores the C locale so that later tests do not run under German number formatting.
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(row.path_commands, "M 0.0 960.0 L 500.0 40.0 L 1000.0 500.0 ");
    ASSERT_EQ(row.points.size(), 3U);
    // Points are the path coordinates divided by 1000.
    EXPECT_EQ(row.points[0], (ScopePoint{0.0F, 0.96F}));
    EXPECT_EQ(row.points[1], (ScopePoint{0.5F, 0.04F}));
    EXPECT_EQ(row.points[2], (ScopePoint{1.0F, 0.5F}));
    EXPECT_EQ(row.window_min_text, "0");
    EXPECT_EQ(row.window_max_text, "10");
    EXPECT_EQ(row.min_text, "-100");
    EXPECT_EQ(row.max_text, "10");
    EXPECT_EQ(row.avg_text, "-21"); // -85 / 4 truncated
    EXPECT_EQ(row.sample_count, 4);
    EXPECT_EQ(row.pattern, "v=");
    EXPECT_EQ(row.start_time_text, "a");
    EXPECT_EQ(row.end_time_text, "b");
}

// put_one_decimal must agree with std::to_chars, which rounds the exact binary value. For example,
// 0.75 is an exact tie and goes to the even digit 8.
TEST_F(ScopeViewTest, OneDecimalRoundsLikeTheExactValue)
{
    const auto text = [](double v) {
        char buffer[40];
        // put_one_decimal returns the end of the written text.
        return std::string(buffer, put_one_decimal(buffer, v));
    };
    const auto exact = [](double v) {
        char buffer[40];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1).ptr);
    };
    // Ties and near-ties: 0.25 is exact (ties to even), 0.35 lies just below its half.
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.0, "0.0"},       {0.25, "0.2"},     {0.35, "0.3"},    {0.75, "0.8"}, {999.95, "1000.0"},
                          {1000.0, "1000.0"}, {40.0, "40.0"},    {960.0, "960.0"}, {12.34, "12.3"}, {9.96, "10.0"},
                          {-0.05, "-0.1"},    {1e7 + 0.25, "10000000.2"}};
    for (const Case& c : cases)
        EXPECT_EQ(text(c.value), c.text) << c.value;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> any(0.0, 1000.0);
    // Runs 200000 random values plus values placed on or next to each .x5 half, where rounding
    // errors would show.
    for (int i = 0; i < 200000; ++i) {
        const double v = any(rng);
        ASSERT_EQ(text(v), exact(v)) << v;
        const double tie = std::round(v * 10.0) / 10.0 + 0.05; // on or next to a half
        ASSERT_EQ(text(tie), exact(tie)) << tie;
    }
}

// Equal values draw at half height (y 500). A window holding no sample gives an empty path and
// points and empty window texts, while empty stats print "-".
TEST_F(ScopeViewTest, FlatAndEmptyWindows)
{
    SeriesStats stats;
    const ScopeWindowEdges window{0.0, 1000.0, {}, {}};
    const ScopeSeriesView flat = scope_series_row("v=", stats, samples_of({{250, 7}, {750, 7}}), window);
    EXPECT_EQ(flat.path_commands, "M 250.0 500.0 L 750.0 500.0 ");
    const ScopeSeriesView empty = scope_series_row("v=", stats, samples_of({{5000, 7}}), window);
    EXPECT_EQ(empty.path_commands, "");
    EXPECT_TRUE(empty.points.empty());
    EXPECT_EQ(empty.window_min_text, "");
    EXPECT_EQ(empty.window_max_text, "");
    EXPECT_EQ(empty.min_text, "-");
    EXPECT_EQ(empty.avg_text, "-");
}

TEST_F(ScopeViewTest, ValuesThatRoundToOneDoubleDrawFlat)
{
    // 2^62 and 2^62 + 1 differ as integers but not as doubles: the window is drawn as a flat
    // one, at half height, while its texts keep both values.
    SeriesStats stats;
    const ScopeWindowEdges window{0.0, 1000.0, {}, {}};
    const ScopeSeriesView row = scope_series_row(
        "v=", stats, samples_of({{250, 4611686018427387904}, {750, 4611686018427387905}}), window);
    EXPECT_EQ(row.path_commands, "M 250.0 500.0 L 750.0 500.0 ");
    EXPECT_EQ(row.points, (std::vector<ScopePoint>{{0.25F, 0.5F}, {0.75F, 0.5F}}));
    EXPECT_EQ(row.window_min_text, "4611686018427387904");
    EXPECT_EQ(row.window_max_text, "4611686018427387905");
}

TEST_F(ScopeViewTest, PointsAreThinnedToAtMost250)
{
    struct Case {
        std::size_t n;
        std::size_t kept;
        std::size_t step;
    };
    // The cases fit a step of n / 250 + 1 (integer division) once n exceeds 250, keeping index 0
    // and every step-th point after it. For example, 1000 gives step 5 and 200 points. At 250
    // nothing is dropped.
    const Case cases[] = {{250, 250, 1}, {251, 126, 2}, {600, 200, 3}, {1000, 200, 5}, {10000, 244, 41}};
    for (const Case& c : cases) {
        std::vector<ScopePoint> points;
        for (std::size_t i = 0; i < c.n; ++i)
            points.push_back({static_cast<float>(i), 0.0F});
        thin_scope_points(points);
        ASSERT_EQ(points.size(), c.kept) << c.n;
        EXPECT_LE(points.size(), scope_max_points);
        for (std::size_t i = 0; i < points.size(); ++i)
            ASSERT_EQ(points[i].x, static_cast<float>(i * c.step)) << c.n;
    }
}

TEST_F(ScopeViewTest, PathKeepsEverySampleWhilePointsAreThinned)
{
    // A 100 s window with 600 samples 1 ms apart keeps them all. Points thin with step 3 to 200,
    // but the path still has one M or L per sample.
    ScopeRun run(ScopeSetup{{"v="}, std::nullopt, 100});
    for (int i = 0; i < 600; ++i)
        run.take_line(morning_ms + i, "v=" + std::to_string(i % 7));
    // Because samples exist, the refresh argument does not place the window.
    const ScopeRefresh view = run.refresh(0);
    EXPECT_EQ(view.series[0].points.size(), 200U);
    EXPECT_EQ(view.series[0].sample_count, 600);
    std::size_t commands = 0;
    for (char c : view.series[0].path_commands)
        commands += c == 'M' || c == 'L';
    EXPECT_EQ(commands, 600U);
}

TEST_F(ScopeViewTest, WindowStartsAtTheFirstSampleThenSlides)
{
    ScopeRun run(ScopeSetup{{"v="}, std::nullopt, 10}); // 10 s
    // Without samples the window starts now.
    ScopeRefresh view = run.refresh(morning_ms);
    EXPECT_EQ(view.window.left, morning_ms);
    EXPECT_EQ(view.window.start_time_text, "09:15:02");
    EXPECT_EQ(view.window.end_time_text, "09:15:12");
    // Labels split the 10 s window into quarters: 0, 2.5, 5, 7.5 and 10 s after 09:15:02.007.
    // Seconds are truncated, so 2.5 s later reads 04, not 05.
    EXPECT_EQ(view.time_labels, (std::array<std::string, 5>{"09:15:02", "09:15:04", "09:15:07", "09:15:09", "09:15:12"}));

    run.take_line(morning_ms, "v=1");
    run.take_line(morning_ms + 4000, "v=2");
    view = run.refresh(0);
    EXPECT_EQ(view.window.left, morning_ms);
    // This sample is 25 s after the first, beyond the 10 s span, so the window slides until its
    // right edge is the newest sample: left = 25000 − 10000 = 15000 ms. Only that sample remains,
    // at x = 1.0.
    run.take_line(morning_ms + 25000, "v=3");
    view = run.refresh(0);
    EXPECT_EQ(view.window.left, morning_ms + 15000);
    EXPECT_EQ(view.series[0].points.size(), 1U);
    EXPECT_EQ(view.series[0].points[0].x, 1.0F);
}

} // namespace
} // namespace kelvo
