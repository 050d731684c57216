#include "core/scope/scope_clock.hpp"
#include "core/scope/scope_run.hpp"
#include "core/scope/scope_series_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "tests/support/time_zone_override.hpp"

namespace kelvo {
namespace {

// 2026-03-03 09:15:02.007 UTC.
constexpr double morning_ms = 1772529302007.0;

class ScopeViewTest : public ::testing::Test {
protected:
    TimeZoneOverride zone;
};

TEST_F(ScopeViewTest, ClockTextsAreLocalAndEmptyForNoDate)
{
    EXPECT_EQ(format_clock_time(morning_ms), "09:15:02");
    EXPECT_EQ(format_clock_time(-1.0), "23:59:59"); // just before 1970
    zone.use("XYZ-9");
    EXPECT_EQ(format_clock_time(morning_ms), "18:15:02");
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e19})
        EXPECT_EQ(format_clock_time(bad), "") << bad;
}

TEST_F(ScopeViewTest, XLabelsRoundHalvesAwayFromZeroAndSaturate)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{2.5, "3"},
                          {-2.5, "-3"},
                          {2.4999, "2"},
                          {0.0, "0"},
                          {1e30, "9223372036854775807"},
                          {-1e30, "-9223372036854775808"},
                          {std::nan(""), ""}};
    for (const Case& c : cases)
        EXPECT_EQ(format_x_label(c.value), c.text) << c.value;
}

SampleWindow samples_of(std::initializer_list<std::pair<double, std::int64_t>> given)
{
    SampleWindow out(1e9);
    for (auto [p, v] : given)
        out.add(p, v);
    return out;
}

ScopeSeriesView row_of(const SeriesStats& stats, std::initializer_list<std::pair<double, std::int64_t>> given,
                       const ScopeWindowEdges& window)
{
    SampleWindow samples = samples_of(given);
    return scope_series_row("v=", stats, samples, window);
}

TEST_F(ScopeViewTest, PathAndPointsScaleTheWindowIntoTheBox)
{
    // A German locale must not turn the decimal point into a comma.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    SeriesStats stats;
    for (std::int64_t v : {0, 10, 5, -100})
        stats.add(v);
    const ScopeWindowEdges window{1000.0, 2000.0, "a", "b", 1000};
    // -100 lies before the window: it counts for min and max but not for the plot.
    auto samples = samples_of({{500, -100}, {1000, 0}, {2000, 10}, {3000, 5}});
    const ScopeSeriesView row = scope_series_row("v=", stats, samples, window);
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(row.path_commands(), "M 0.0 960.0 L 500.0 40.0 L 1000.0 500.0 ");
    ASSERT_EQ(row.points.size(), 3U);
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

TEST_F(ScopeViewTest, OneDecimalRoundsLikeTheExactValue)
{
    // How the path commands write `v` (as the x of a point).
    const auto text = [](double v) {
        const std::string commands = scope_path_commands({{scope_tenths(v), 0}});
        return commands.substr(2, commands.size() - 2 - std::string_view(" 0.0 ").size());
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
    const Case cases[] = {{0.0, "0.0"},       {0.25, "0.2"},      {0.35, "0.3"},   {0.75, "0.8"},
                          {999.95, "1000.0"}, {1000.0, "1000.0"}, {40.0, "40.0"},  {960.0, "960.0"},
                          {12.34, "12.3"},    {9.96, "10.0"},     {-0.05, "-0.1"}, {1e7 + 0.25, "10000000.2"}};
    // The tenths of the curve's points are the numbers that text shows.
    const auto tenths = [](const std::string& shown) {
        std::string digits = shown;
        digits.erase(digits.find('.'), 1);
        return std::stoi(digits);
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.value), c.text) << c.value;
        EXPECT_EQ(scope_tenths(c.value), tenths(c.text)) << c.value;
    }
    EXPECT_EQ(scope_path_commands({{0, 9600}, {-1, 123456}}), "M 0.0 960.0 L -0.1 12345.6 ");
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> any(0.0, 1000.0);
    for (int i = 0; i < 200000; ++i) {
        const double v = any(rng);
        ASSERT_EQ(text(v), exact(v)) << v;
        ASSERT_EQ(scope_tenths(v), tenths(exact(v))) << v;
        const double tie = std::round(v * 10.0) / 10.0 + 0.05; // on or next to a half
        ASSERT_EQ(text(tie), exact(tie)) << tie;
        ASSERT_EQ(scope_tenths(tie), tenths(exact(tie))) << tie;
    }
}

TEST_F(ScopeViewTest, FlatAndEmptyWindows)
{
    SeriesStats stats;
    const ScopeWindowEdges window{0.0, 1000.0, {}, {}, 1000};
    const ScopeSeriesView flat = row_of(stats, {{250, 7}, {750, 7}}, window);
    EXPECT_EQ(flat.path_commands(), "M 250.0 500.0 L 750.0 500.0 ");
    const ScopeSeriesView empty = row_of(stats, {{5000, 7}}, window);
    EXPECT_EQ(empty.path_commands(), "");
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
    const ScopeWindowEdges window{0.0, 1000.0, {}, {}, 1000};
    const ScopeSeriesView row = row_of(stats, {{250, 4611686018427387904}, {750, 4611686018427387905}}, window);
    EXPECT_EQ(row.path_commands(), "M 250.0 500.0 L 750.0 500.0 ");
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
    const Case cases[] = {{0, 0, 1}, {250, 250, 1}, {251, 126, 2}, {600, 200, 3}, {1000, 200, 5}, {10000, 244, 41}};
    for (const Case& c : cases) {
        SampleWindow samples(1e9);
        for (std::size_t i = 0; i < c.n; ++i)
            samples.add(static_cast<double>(i), 0);
        const ScopeSeriesView row =
            scope_series_row("v=", SeriesStats(), samples, ScopeWindowEdges{0.0, 1e6, {}, {}, 1000});
        EXPECT_EQ(scope_point_step(c.n), c.step) << c.n;
        ASSERT_EQ(row.points.size(), c.kept) << c.n;
        for (std::size_t i = 0; i < row.points.size(); ++i)
            ASSERT_EQ(row.points[i].x, static_cast<float>(static_cast<double>(i * c.step) / 1e6 * 1000.0 / 1000.0))
                << c.n;
    }
}

// One pixel column over 0..1000, cut into four slices: six samples in the first, two in the
// third and one in the last.
TEST_F(ScopeViewTest, PathKeepsTheFirstSmallestLargestAndLastOfEachSlice)
{
    SampleWindow samples =
        samples_of({{0, 5}, {50, 1}, {100, 9}, {150, 3}, {200, 9}, {249, 2}, {500, 4}, {600, 6}, {1000, 5}});
    const ScopeSeriesView row = scope_series_row("v=", SeriesStats(), samples, ScopeWindowEdges{0, 1000, {}, {}, 1});
    // y = (1 - (v - 1) / 8) * 920 + 40: 5 -> 500, 1 -> 960, 9 -> 40, 2 -> 845, 4 -> 615, 6 -> 385.
    // Of the first slice 3 and the second 9 go; the first 9 is the largest.
    EXPECT_EQ(row.path_commands(), "M 0.0 500.0 L 50.0 960.0 L 100.0 40.0 L 249.0 845.0 "
                                   "L 500.0 615.0 L 600.0 385.0 L 1000.0 500.0 ");
    // Every sample still has its dot, and the window's extremes are those of all its samples.
    EXPECT_EQ(row.points.size(), 9U);
    EXPECT_EQ(row.window_min_text, "1");
    EXPECT_EQ(row.window_max_text, "9");
}

// A stroke through every sample stands half its width above a crest where the curve runs
// level there (the largest value again at a later position) and stops at the crest where it
// turns back. So a slice keeps the first such level piece at its largest and at its smallest
// value (but none where the curve only repeats a position, turns back, or goes on level
// anyway), drawn a tenth long where both ends fall in one tenth; and where its last sample
// comes back to the crest's value after a dip, the sample the dip starts with, so that the
// path does not run level over it. The same from samples that go back somewhere, where a
// sample outside the window does not join the run, and one on the window's edge does.
TEST_F(ScopeViewTest, ACrestOrTroughThatRunsLevelKeepsItsLevelPiece)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<double, std::int64_t>> samples;
        const char* path;
        // One pixel column, four slices.
        ScopeWindowEdges window{0, 1000, {}, {}, 1};
    };
    // Over 0..1000 unless a case says otherwise; y: 1 -> 960, 3 -> 730, 5 -> 500, 9 -> 40.
    const Case cases[] = {
        {"crest level at two positions",
         {{0, 1}, {10, 5}, {20, 9}, {30, 9}, {40, 5}, {249, 1}},
         "M 0.0 960.0 L 20.0 40.0 L 30.0 40.0 L 249.0 960.0 "},
        {"trough level at two positions",
         {{0, 9}, {10, 5}, {20, 1}, {30, 1}, {40, 5}, {249, 9}},
         "M 0.0 40.0 L 20.0 960.0 L 30.0 960.0 L 249.0 40.0 "},
        {"crest level later in the slice",
         {{0, 1}, {10, 9}, {20, 5}, {30, 9}, {40, 9}, {249, 1}},
         "M 0.0 960.0 L 10.0 40.0 L 30.0 40.0 L 40.0 40.0 L 249.0 960.0 "},
        {"crest repeated at one position",
         {{0, 1}, {10, 5}, {20, 9}, {20, 9}, {40, 5}, {249, 1}},
         "M 0.0 960.0 L 20.0 40.0 L 249.0 960.0 "},
        {"noisy crest",
         {{0, 1}, {10, 5}, {20, 9}, {30, 8}, {40, 9}, {249, 1}},
         "M 0.0 960.0 L 20.0 40.0 L 249.0 960.0 "},
        {"slice ending level at its largest",
         {{0, 1}, {10, 9}, {20, 9}, {30, 9}, {249, 9}},
         "M 0.0 960.0 L 10.0 40.0 L 249.0 40.0 "},
        {"slice ending level at its largest within one tenth",
         {{0, 1}, {5, 5}, {10, 9}, {10.02, 9}, {10.04, 9}, {600, 5}},
         "M 0.0 960.0 L 10.0 40.0 L 10.1 40.0 L 600.0 500.0 "},
        {"crest back at the slice's end after a dip",
         {{0, 1}, {10, 5}, {20, 9}, {20, 9}, {30, 5}, {249, 9}},
         "M 0.0 960.0 L 20.0 40.0 L 30.0 500.0 L 249.0 40.0 "},
        {"crest level within one tenth",
         {{0, 1}, {10, 5}, {20, 9}, {20.04, 9}, {40, 5}, {249, 1}},
         "M 0.0 960.0 L 20.0 40.0 L 20.1 40.0 L 249.0 960.0 "},
        {"crest level within the tenth of the next point",
         {{0, 5}, {10, 3}, {20, 9}, {20.02, 9}, {20.04, 1}, {249, 5}},
         "M 0.0 500.0 L 19.9 40.0 L 20.0 40.0 L 20.0 960.0 L 249.0 500.0 "},
        {"crest level across two slices within one tenth",
         {{0, 1}, {100, 5}, {249.98, 9}, {250.02, 9}, {400, 5}, {499, 1}},
         "M 0.0 960.0 L 100.0 500.0 L 250.0 40.0 L 250.1 40.0 L 400.0 500.0 L 499.0 960.0 "},
        {"equal value outside the window between",
         {{0, 1}, {10, 5}, {20, 9}, {5000, 9}, {40, 5}, {249, 1}},
         "M 0.0 960.0 L 20.0 40.0 L 249.0 960.0 "},
        {"crest level around a sample outside the window",
         {{0, 1}, {10, 5}, {20, 9}, {5000, 3}, {30, 9}, {40, 5}, {249, 1}},
         "M 0.0 960.0 L 20.0 40.0 L 30.0 40.0 L 249.0 960.0 "},
        // Over -100..900, the last slice cut by the right edge; all three on the edge's tenth.
        {"crest turning back through a sample on the window's right edge",
         {{800, 1}, {850, 5}, {899.98, 9}, {900, 5}, {899.99, 9}},
         "M 900.0 960.0 L 1000.0 40.0 L 1000.0 500.0 L 1000.0 40.0 ",
         {-100, 1000, {}, {}, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopeWindowEdges& window = c.window;
        SampleWindow samples = samples_of(c.samples);
        EXPECT_EQ(scope_series_row("v=", SeriesStats(), samples, window).path_commands(), c.path);
        if (!samples.in_order())
            continue;
        // Two samples going back after the window: drawn the way of unordered positions.
        samples.add(2000, 5);
        samples.add(1500, 5);
        ASSERT_FALSE(samples.in_order());
        EXPECT_EQ(scope_series_row("v=", SeriesStats(), samples, window).path_commands(), c.path) << "unordered";
    }
}

// A path's commands read back: each coordinate's digits without the point are its tenths.
std::vector<ScopePathPoint> path_of(const std::string& commands)
{
    std::vector<std::int32_t> numbers;
    std::istringstream words(commands);
    std::string word;
    while (words >> word) {
        if (word == "M" || word == "L")
            continue;
        word.erase(word.find('.'), 1);
        numbers.push_back(std::stoi(word));
    }
    std::vector<ScopePathPoint> path;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        path.push_back({numbers[i], numbers[i + 1]});
    return path;
}

struct PlainRow {
    ScopeSeriesView row;
    std::string commands;
};

// What the window draws, written the plainest way: the window's samples in their order, each
// run of them in one slice (a quarter of a pixel column, counted from position 0) cut to its
// first, smallest, largest and last (all of four or fewer), and every k-th sample a dot. At the
// smallest and the largest value, the first sample that holds it at a later position than the
// one before, with that one, unless the path runs level there anyway: from the extreme on to
// the next kept sample (which then stands for that level piece), or into the run's first from
// the run before. Where the curve never does so but the path would, the first sample after the
// extreme that leaves its value. A point like the one before is left out; a level piece (two
// samples in a row, or the extreme and the kept sample it runs level to) that is one point in
// tenths is drawn a tenth long, the later end moved on when the point after lies further on,
// else the earlier end moved back when the point before lies further back, each point once.
// The path as text, and the row with the points that text names.
PlainRow plain_row(const SampleWindow& window_samples, const ScopeWindowEdges& window)
{
    std::vector<ScopeSamplePoint> inside;
    for (const ScopeSamplePoint& s : window_samples.samples())
        if (s.position >= window.left && s.position <= window.left + window.span)
            inside.push_back(s);
    ScopeSeriesView row;
    row.avg_text = row.min_text = row.max_text = "-";
    row.pattern = "v=";
    std::string commands;
    if (inside.empty())
        return {row, commands};
    const auto [low, high] = std::minmax_element(inside.begin(), inside.end(),
                                                 [](const auto& a, const auto& b) { return a.value < b.value; });
    row.window_min_text = std::to_string(low->value);
    row.window_max_text = std::to_string(high->value);
    const double wmin = static_cast<double>(low->value);
    const double wmax = static_cast<double>(high->value);
    const auto x = [&](const ScopeSamplePoint& s) { return (s.position - window.left) / window.span * 1000.0; };
    const auto y = [&](const ScopeSamplePoint& s) {
        return wmax > wmin ? (1.0 - (static_cast<double>(s.value) - wmin) / (wmax - wmin)) * 920.0 + 40.0 : 500.0;
    };
    const auto slice = [&](const ScopeSamplePoint& s) {
        return SampleWindow::slice_of(s.position, scope_slice_width(window));
    };
    const auto text = [](double v) {
        char buffer[40];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1).ptr);
    };
    const auto tenths = [&](double v) {
        std::string digits = text(v);
        digits.erase(digits.find('.'), 1);
        return std::stoi(digits);
    };
    std::vector<ScopePathPoint> path;
    std::vector<std::size_t> level_to; // kept samples the path runs level to from an extreme
    std::size_t previous = 0;          // the sample kept last
    std::size_t level_end = SIZE_MAX;  // a level piece drawn as one point, by its later end
    std::size_t moved = SIZE_MAX;
    const auto widen = [&](const ScopePathPoint* next) {
        if (level_end == SIZE_MAX)
            return;
        if (next != nullptr && next->x > path[level_end].x) {
            ++path[level_end].x;
            moved = level_end;
        } else if (level_end >= 2 && moved != level_end - 1 && path[level_end - 2].x < path[level_end - 1].x) {
            --path[level_end - 1].x;
            moved = level_end - 1;
        }
        level_end = SIZE_MAX;
    };
    for (std::size_t from = 0; from < inside.size();) {
        std::size_t to = from + 1;
        while (to < inside.size() && slice(inside[to]) == slice(inside[from]))
            ++to;
        std::vector<std::size_t> kept;
        if (to - from <= 4) {
            for (std::size_t i = from; i < to; ++i)
                kept.push_back(i);
        } else {
            std::size_t lo = from;
            std::size_t hi = from;
            for (std::size_t i = from; i < to; ++i) {
                lo = inside[i].value < inside[lo].value ? i : lo;
                hi = inside[i].value > inside[hi].value ? i : hi;
            }
            std::vector<std::size_t> base = {from, std::min(lo, hi), std::max(lo, hi), to - 1};
            base.erase(std::unique(base.begin(), base.end()), base.end());
            kept = base;
            level_to.clear();
            for (const std::size_t e : {lo, hi}) {
                const std::int64_t v = inside[e].value;
                std::size_t level = e + 1;
                while (level < to && !(inside[level].value == v && inside[level - 1].value == v &&
                                       inside[level].position != inside[level - 1].position))
                    ++level;
                const auto after = std::upper_bound(base.begin(), base.end(), e);
                const bool level_on =
                    after != base.end() && inside[*after].value == v && inside[*after].position != inside[e].position;
                if (level == to) {
                    std::size_t d = e + 1;
                    while (level_on && d < *after && inside[d].value == v)
                        ++d;
                    if (level_on && d < *after)
                        kept.push_back(d);
                    continue;
                }
                if (level_on) {
                    level_to.push_back(*after);
                    continue;
                }
                const bool level_before = e == from && from > 0 && inside[from - 1].value == v &&
                                          inside[from - 1].position != inside[from].position;
                if (level_before)
                    continue;
                kept.push_back(level - 1);
                kept.push_back(level);
            }
            std::sort(kept.begin(), kept.end());
            kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        }
        for (std::size_t i : kept) {
            const bool follows =
                path.empty() || i == previous + 1 || std::find(level_to.begin(), level_to.end(), i) != level_to.end();
            const ScopeSamplePoint& last = inside[previous];
            previous = i;
            if (!path.empty() && inside[i].position == last.position && inside[i].value == last.value)
                continue;
            const ScopePathPoint p{tenths(x(inside[i])), tenths(y(inside[i]))};
            widen(&p);
            const bool level = follows && !path.empty() && inside[i].value == last.value && p.x == path.back().x;
            path.push_back(p);
            if (level)
                level_end = path.size() - 1;
        }
        from = to;
    }
    widen(nullptr);
    for (const ScopePathPoint& p : path) {
        const auto with_point = [](std::int32_t v) {
            return (v < 0 ? "-" : "") + std::to_string(std::abs(v) / 10) + "." + std::to_string(std::abs(v) % 10);
        };
        commands += (commands.empty() ? "M " : "L ") + with_point(p.x) + " " + with_point(p.y) + " ";
    }
    const std::size_t step = inside.size() > 250 ? inside.size() / 250 + 1 : 1;
    for (std::size_t i = 0; i < inside.size(); i += step)
        row.points.push_back({static_cast<float>(x(inside[i]) / 1000.0), static_cast<float>(y(inside[i]) / 1000.0)});
    row.path = path_of(commands);
    return {row, commands};
}

TEST_F(ScopeViewTest, RowsAreThePlainRuleForOrderedAndUnorderedPositions)
{
    std::mt19937_64 rng(35);
    struct Case {
        const char* what;
        std::size_t samples;
        double span;   // the series' window
        double step;   // between positions
        double jitter; // positions going down by up to this much
        std::int64_t values;
        std::size_t columns;
    };
    const Case cases[] = {
        {"sparse", 300, 1000, 3, 0, 100, 1148},
        {"dense", 200000, 10000, 0.07, 0, 1000, 1148},
        {"equal positions", 50000, 1000, 0.02, 0, 3, 37},
        {"one column", 5000, 100, 0.05, 0, 1000000, 1},
        {"huge values", 20000, 1000, 0.1, 0, std::numeric_limits<std::int64_t>::max(), 500},
        {"clock steps back", 30000, 1000, 0.1, 5, 1000, 800},
        {"window trimmed", 70000, 500, 0.05, 0, 1000, 1148},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleWindow samples(c.span);
        std::uniform_int_distribution<std::int64_t> value(-c.values, c.values);
        std::uniform_real_distribution<double> back(0, c.jitter);
        double position = 100;
        const auto check = [&](const ScopeWindowEdges& window) {
            const ScopeSeriesView row = scope_series_row("v=", SeriesStats(), samples, window);
            const PlainRow plain = plain_row(samples, window);
            ASSERT_EQ(row.path_commands(), plain.commands) << window.left;
            ASSERT_EQ(row, plain.row) << window.left;
            if (c.jitter == 0) {
                EXPECT_LE(row.path.size(), 32 * window.columns + 2);
            }
        };
        // Samples come in five parts; after each the windows are drawn again, so that the
        // slices are cut on as the samples come and go.
        for (std::size_t i = 0; i < c.samples; ++i) {
            position += std::floor(c.step * static_cast<double>(i + 1)) - std::floor(c.step * static_cast<double>(i));
            samples.add(i % 97 == 0 ? position - back(rng) : position, value(rng));
            if ((i + 1) % (c.samples / 5) != 0)
                continue;
            const double newest = samples.samples().back().position;
            // The window as the run places it, one ending before the newest sample and one
            // starting after the oldest, at any place against the slices.
            for (const double left : {newest - c.span, newest - c.span * 1.1, newest - c.span / 3})
                ASSERT_NO_FATAL_FAILURE(check(ScopeWindowEdges{left, c.span, {}, {}, c.columns}));
        }
        EXPECT_EQ(samples.in_order(), c.jitter == 0);
        // Another width cuts the slices anew.
        const double newest = samples.samples().back().position;
        ASSERT_NO_FATAL_FAILURE(check(ScopeWindowEdges{newest - c.span / 2, c.span / 2, {}, {}, c.columns + 3}));
    }
}

TEST_F(ScopeViewTest, ALineRateWindowHandsOver16PointsAPixelColumnAtMost)
{
    ScopeRun run(ScopeSetup{{"v="}, std::nullopt, 100});
    for (int t = 0; t < 100000; ++t)
        for (int k = 0; k < 20; ++k)
            run.take_line(morning_ms + t, "v=" + std::to_string((t * 7 + k * 13) % 1001));
    const ScopeRefresh view = run.refresh(0, 1148);
    EXPECT_EQ(view.series[0].sample_count, 2000000);
    EXPECT_EQ(view.series[0].points.size(), 250U); // 2,000,000 / 8,001 + 1
    const std::size_t commands = view.series[0].path.size();
    EXPECT_LE(commands, 16U * 1148);
    EXPECT_GE(commands, 8U * 1148);
}

// The plot's width changing while the scope runs (the window resized): the next refresh draws
// what a run that only ever drew at the new width draws, not the curve cut at both widths.
TEST_F(ScopeViewTest, AWidthChangeWhileRunningDrawsAsAFreshRunAtThatWidth)
{
    ScopeRun resized(ScopeSetup{{"v="}, std::nullopt, 10});
    ScopeRun fresh(ScopeSetup{{"v="}, std::nullopt, 10});
    const auto take = [&](int from, int to) {
        for (int t = from; t < to; ++t)
            for (ScopeRun* run : {&resized, &fresh})
                run->take_line(morning_ms + t * 5, "v=" + std::to_string((t * 37) % 101));
    };
    take(0, 1500);
    (void)resized.refresh(0, 1148);
    take(1500, 3000);
    (void)resized.refresh(0, 1148);
    for (const std::size_t columns : {std::size_t{700}, std::size_t{1148}}) {
        SCOPED_TRACE(columns);
        take(3000, 3200);
        const ScopeRefresh after = resized.refresh(0, columns);
        const ScopeRefresh expected = fresh.refresh(0, columns);
        EXPECT_EQ(after.series[0].path, expected.series[0].path);
        EXPECT_EQ(after.series[0], expected.series[0]);
    }
}

TEST_F(ScopeViewTest, WindowStartsAtTheFirstSampleThenSlides)
{
    ScopeRun run(ScopeSetup{{"v="}, std::nullopt, 10}); // 10 s
    // Without samples the window starts now.
    ScopeRefresh view = run.refresh(morning_ms, 1000);
    EXPECT_EQ(view.window.left, morning_ms);
    EXPECT_EQ(view.window.start_time_text, "09:15:02");
    EXPECT_EQ(view.window.end_time_text, "09:15:12");
    EXPECT_EQ(view.time_labels,
              (std::array<std::string, 5>{"09:15:02", "09:15:04", "09:15:07", "09:15:09", "09:15:12"}));

    run.take_line(morning_ms, "v=1");
    run.take_line(morning_ms + 4000, "v=2");
    view = run.refresh(0, 1000);
    EXPECT_EQ(view.window.left, morning_ms);
    run.take_line(morning_ms + 25000, "v=3");
    view = run.refresh(0, 1000);
    EXPECT_EQ(view.window.left, morning_ms + 15000);
    EXPECT_EQ(view.series[0].points.size(), 1U);
    EXPECT_EQ(view.series[0].points[0].x, 1.0F);
}

} // namespace
} // namespace kelvo
