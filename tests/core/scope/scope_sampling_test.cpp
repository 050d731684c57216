#include "core/scope/pattern_set.hpp"
#include "core/scope/scope_run.hpp"
#include "core/scope/scope_setup.hpp"
#include "core/scope/scope_value.hpp"
#include "core/scope/series_stats.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace kelvo {
namespace {

TEST(ScopeValueAfter, TakesTheFirstDigitRunAfterThePattern)
{
    struct Case {
        const char* text;
        const char* pattern;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"x=12", "x=", 12},
        {"x= 12", "x=", 12},
        {"x=abc12", "x=", 12},
        {"x=-7", "x=", -7},
        {"x=3.9", "x=", 3},
        {"x=- 7", "x=", 7},       // the sign must touch the digits
        {"a=1 x=5 x=9", "x=", 5}, // first occurrence of the pattern
        {"[Core0] x=-0", "x=", 0},
        {"x=", "x=", std::nullopt}, // nothing follows
        {"x=abc", "x=", std::nullopt},
        {"y=5", "x=", std::nullopt},  // no pattern
        {"5 x=", "x=", std::nullopt}, // digits before the pattern do not count
        {"x=9223372036854775807", "x=", std::numeric_limits<std::int64_t>::max()},
        {"x=-9223372036854775808", "x=", std::numeric_limits<std::int64_t>::min()},
        {"x=9223372036854775808", "x=", std::nullopt},
        {"x=99999999999999999999999", "x=", std::nullopt},
        {"v=-5", "v=-", -5}, // the pattern's own "-" is right before the run
    };
    for (const Case& c : cases)
        EXPECT_EQ(scope_value_after(c.text, c.pattern), c.value) << c.text << " / " << c.pattern;
}

TEST(ScopeValueAfter, PatternSearchFindsWhatTheLibraryFinds)
{
    const std::string_view texts[] = {
        "", "a", "aa", "sine=", "dsp: sine=1", "sisisine=", "ss", "xx=x=", "[Core0] dsp: saw=-3 sine=4"};
    const std::string_view patterns[] = {
        "", "s", "si", "sine=", "saw=", "x=", "ss", "e=", "[Core0] dsp: saw=-3 sine=4!"};
    for (std::string_view t : texts)
        for (std::string_view p : patterns)
            EXPECT_EQ(find_pattern(t, p), t.find(p)) << '"' << t << "\" / \"" << p << '"';
}

// The one-pass search must give what trying each pattern in turn gives, wherever a match sits
// relative to the sixteen-byte blocks it scans and however many patterns the set has.
TEST(PatternSet, FindsTheFirstListedPatternLikeOneSearchEach)
{
    const std::vector<std::vector<std::string>> sets = {
        {"sine=", "saw=", "tri=", "rnd=", "sqr=", "cos="},
        {"cos=", "sine="},
        {"ab", "a", "b"},
        {"b", "", "a"},
        {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "=",
         "0"}, // more than the wide scan takes
        {"long pattern that spans more than sixteen bytes"},
    };
    std::vector<std::string> texts = {"",
                                      "s",
                                      "saw",
                                      "[Core0] dsp: saw=-3 sine=4",
                                      "cos=1 sine=2",
                                      "abababab",
                                      "xxxxxxxxxxxxxxxb",
                                      "a long pattern that spans more than sixteen bytes!"};
    // Matches on both sides of every block edge.
    for (std::size_t at = 10; at < 40; ++at) {
        texts.push_back(std::string(at, '.') + "cos=5" + std::string(20, '-'));
        texts.push_back(std::string(at, 's') + "sine=5");
        texts.push_back(std::string(at, 'x') + "h" + std::string(at % 7, 'y') + "d");
    }
    for (const auto& patterns : sets) {
        const PatternSet set(patterns);
        for (const std::string& text : texts) {
            std::optional<PatternSet::Found> expected;
            for (std::size_t i = 0; i < patterns.size() && !expected; ++i)
                if (const std::size_t at = text.find(patterns[i]); at != std::string::npos)
                    expected = PatternSet::Found{i, at};
            const auto found = set.first_of(text);
            ASSERT_EQ(found.has_value(), expected.has_value()) << text << " / " << patterns[0];
            if (found) {
                EXPECT_EQ(found->index, expected->index) << text << " / " << patterns[0];
                EXPECT_EQ(found->position, expected->position) << text << " / " << patterns[0];
            }
        }
    }
}

TEST(ScopeSetup, WindowTextFallsBackTo100AndIsAtLeastOne)
{
    struct Case {
        const char* text;
        std::uint32_t window;
    };
    const Case cases[] = {{"0", 1},
                          {"30", 30},
                          {"+30", 30},
                          {" 7 ", 7},
                          {"abc", 100},
                          {"-5", 100},
                          {"", 100},
                          {"+", 100},
                          {"1.5", 100},
                          {"4294967295", 4294967295U},
                          {"4294967296", 100},
                          {"++3", 100}};
    for (const Case& c : cases)
        EXPECT_EQ(parse_scope_window(c.text), c.window) << '"' << c.text << '"';
}

std::array<ScopeRowInput, scope_row_count> rows(std::initializer_list<ScopeRowInput> given)
{
    std::array<ScopeRowInput, scope_row_count> out{};
    std::size_t i = 0;
    for (const ScopeRowInput& r : given)
        out[i++] = r;
    return out;
}

TEST(ScopeSetup, StartChecksGiveTheirTexts)
{
    struct Case {
        std::array<ScopeRowInput, scope_row_count> rows;
        const char* x;
        const char* refusal;
    };
    const Case cases[] = {
        {rows({}), "", "Scope: enable at least one Y row with a pattern"},
        // A disabled row with a pattern and an enabled blank row take no part.
        {rows({{false, "sine="}, {true, "   "}}), "", "Scope: enable at least one Y row with a pattern"},
        {rows({{true, "tri="}, {true, "saw="}, {true, " tri= "}}), "", "Scope: Y pattern \"tri=\" is used twice"},
        {rows({{true, "saw="}, {true, "t="}}), " t= ", "Scope: \"t=\" is used for both X and Y"},
        // The first failure in row order wins.
        {rows({{true, "t="}, {true, "a="}, {true, "a="}}), "t=", "Scope: \"t=\" is used for both X and Y"},
    };
    for (const Case& c : cases) {
        const auto result = make_scope_setup(c.rows, c.x, "100");
        ASSERT_TRUE(std::holds_alternative<Failure>(result)) << c.refusal;
        EXPECT_EQ(std::get<Failure>(result).text, c.refusal);
    }
}

TEST(ScopeSetup, TakesEnabledTrimmedPatternsInRowOrder)
{
    const auto result = make_scope_setup(
        rows({{true, " sine= "}, {false, "saw="}, {true, ""}, {true, "rnd="}, {true, "\u00a0x\u3000"}}), "  ", "+30");
    ASSERT_TRUE(std::holds_alternative<ScopeSetup>(result));
    const ScopeSetup& setup = std::get<ScopeSetup>(result);
    EXPECT_EQ(setup.y_patterns, (std::vector<std::string>{"sine=", "rnd=", "x"}));
    EXPECT_FALSE(setup.x_pattern);
    EXPECT_EQ(setup.window, 30U);
    EXPECT_EQ(scope_start_status(setup), "Scope monitoring 3 series (30s window)");
    ScopeSetup with_x = setup;
    with_x.x_pattern = "t=";
    EXPECT_EQ(scope_start_status(with_x), "Scope monitoring 3 series (30X-unit window)");
}

TEST(SeriesStats, AverageTruncatesTowardZeroAndSurvivesHugeSums)
{
    SeriesStats s;
    EXPECT_EQ(s.avg_text(), "-");
    EXPECT_EQ(s.min_text(), "-");
    EXPECT_EQ(s.max_text(), "-");
    s.add(-3);
    s.add(-4);
    EXPECT_EQ(s.avg_text(), "-3"); // -3.5 truncates toward zero
    EXPECT_EQ(s.min_text(), "-4");
    EXPECT_EQ(s.max_text(), "-3");
    s.reset_average();
    EXPECT_EQ(s.avg_text(), "-");
    EXPECT_EQ(s.count_i32(), 0);
    EXPECT_EQ(s.min_text(), "-4"); // the extremes stay

    SeriesStats big;
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 4; ++i)
        big.add(max); // the sum is far beyond 64 bits
    EXPECT_EQ(big.avg_text(), std::to_string(max));
}

ScopeSetup setup_of(std::vector<std::string> y, std::optional<std::string> x = std::nullopt, std::uint32_t window = 100)
{
    return ScopeSetup{std::move(y), std::move(x), window};
}

TEST(ScopeRun, FirstSeriesWhosePatternOccursTakesTheLine)
{
    ScopeRun run(setup_of({"sine=", "saw="}));
    const auto sample = run.take_line(1000, "[Core0] sine=-12 saw=5");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->series, 0U);
    EXPECT_EQ(sample->value, -12);
    EXPECT_EQ(run.series()[0].stats.count_i32(), 1);
    EXPECT_EQ(run.series()[1].stats.count_i32(), 0);

    // Only the first pattern found is tried: the first digits after it, wherever they are,
    // belong to it, and without any the line gives no sample at all.
    const auto later_digits = run.take_line(1001, "sine=none saw=5");
    ASSERT_TRUE(later_digits);
    EXPECT_EQ(later_digits->series, 0U);
    EXPECT_EQ(later_digits->value, 5);
    EXPECT_FALSE(run.take_line(1001, "saw=5 sine=none"));
    EXPECT_EQ(run.series()[1].stats.count_i32(), 0);
    // The later pattern gets a line where the earlier one does not occur.
    const auto saw = run.take_line(1002, "saw=5");
    ASSERT_TRUE(saw);
    EXPECT_EQ(saw->series, 1U);
    EXPECT_FALSE(run.take_line(1003, "nothing here"));
}

TEST(ScopeRun, SamplesOlderThanOneWindowAreTrimmed)
{
    ScopeRun run(setup_of({"v="}, std::nullopt, 2)); // 2 s window
    for (double t : {0.0, 500.0, 1000.0, 2000.0, 2600.0})
        run.take_line(t, "v=1");
    std::vector<double> kept;
    for (const auto& s : run.series()[0].samples.samples())
        kept.push_back(s.position);
    EXPECT_EQ(kept, (std::vector<double>{1000.0, 2000.0, 2600.0}));
    // A clock that went back by more than a window starts the plot over.
    run.take_line(100.0, "v=2");
    ASSERT_EQ(run.series()[0].samples.samples().size(), 1U);
    EXPECT_EQ(run.series()[0].samples.samples().front().position, 100.0);
    EXPECT_EQ(run.series()[0].stats.count_i32(), 6);
}

// The slices stay the runs of their samples while samples come, leave the window, go back
// (which leaves the slices until the order is back) and are all dropped by a jump back; each
// knows where its smallest and its largest value first run level.
TEST(SampleWindow, SlicesSumUpTheRunsOfTheirSamples)
{
    std::mt19937_64 rng(35);
    std::uniform_int_distribution<std::int64_t> value(-5, 5); // many equal values, at the extremes too
    SampleWindow window(2000);
    const double width = 7.5;
    const auto check = [&] {
        ASSERT_TRUE(window.in_order());
        const auto& slices = window.slices(width);
        const auto& samples = window.samples();
        const std::uint64_t base = window.first_number();
        std::size_t at = 0;
        for (const SampleWindow::Slice& slice : slices) {
            // Only the oldest slice may count samples that are gone.
            const std::size_t from =
                slice.first_number < base ? 0 : static_cast<std::size_t>(slice.first_number - base);
            if (&slice != &slices.front()) {
                ASSERT_GE(slice.first_number, base);
            }
            ASSERT_EQ(from, at);
            std::size_t to = at;
            while (to < samples.size() && SampleWindow::slice_of(samples[to].position, width) == slice.index)
                ++to;
            ASSERT_EQ(slice.end_number, base + to);
            EXPECT_EQ(slice.last.position, samples[to - 1].position);
            if (slice.first_number >= base) {
                std::size_t low = from;
                std::size_t high = from;
                for (std::size_t i = from; i < to; ++i) {
                    low = samples[i].value < samples[low].value ? i : low;
                    high = samples[i].value > samples[high].value ? i : high;
                }
                EXPECT_EQ(slice.first.position, samples[from].position);
                EXPECT_EQ(slice.low_number, base + low);
                EXPECT_EQ(slice.high_number, base + high);
                EXPECT_EQ(slice.low.value, samples[low].value);
                EXPECT_EQ(slice.high.value, samples[high].value);
                // The first sample holding the value at a later position than the one before.
                const auto level_at = [&](std::int64_t v) {
                    for (std::size_t i = from + 1; i < to; ++i)
                        if (samples[i].value == v && samples[i - 1].value == v &&
                            samples[i].position != samples[i - 1].position)
                            return SampleWindow::Slice::Level{base + i - 1, base + i, samples[i - 1].position,
                                                              samples[i].position};
                    return SampleWindow::Slice::Level{};
                };
                EXPECT_EQ(slice.low_level, level_at(samples[low].value));
                EXPECT_EQ(slice.high_level, level_at(samples[high].value));
            }
            at = to;
        }
        ASSERT_EQ(at, samples.size());
    };
    double position = 0;
    for (int i = 0; i < 30000; ++i) {
        window.add(position, value(rng));
        position += (i % 3 == 0) ? 1 : 0; // three samples at most positions
        if (i % 4000 == 3999) {
            ASSERT_NO_FATAL_FAILURE(check());
        }
    }
    // A step back within a window: no slices until it has left the window.
    window.add(position - 5, 1);
    EXPECT_FALSE(window.in_order());
    for (int i = 0; i < 6000 && !window.in_order(); ++i)
        window.add(++position, value(rng));
    ASSERT_NO_FATAL_FAILURE(check());
    window.add(0, 7); // back by more than a window: starts over
    ASSERT_EQ(window.samples().size(), 1U);
    for (int i = 1; i < 1000; ++i)
        window.add(i * 0.5, value(rng));
    ASSERT_NO_FATAL_FAILURE(check());
}

TEST(ScopeRun, XPatternPlacesSamplesAtTheLastXValue)
{
    ScopeRun run(setup_of({"val="}, "t=", 10));
    EXPECT_FALSE(run.take_line(5, "val=4")); // no X value yet
    EXPECT_EQ(run.series()[0].stats.count_i32(), 0);
    EXPECT_FALSE(run.take_line(6, "t=10")); // sets X only
    const auto sample = run.take_line(7, "val=4");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->x, 10);
    EXPECT_EQ(run.series()[0].samples.samples().back().position, 10.0);
    const auto both = run.take_line(8, "t=12 val=6");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->x, 12);

    // The counter restarts: more than one window below the newest sample drops them all,
    // and the window's left edge follows the smallest X value.
    run.take_line(9, "t=1 val=7");
    ASSERT_EQ(run.series()[0].samples.samples().size(), 1U);
    const ScopeRefresh view = run.refresh(0, 1000);
    EXPECT_EQ(view.window.left, 1.0);
    EXPECT_EQ(view.time_labels[0], "1");
    EXPECT_EQ(view.time_labels[4], "11");
}

TEST(ScopeRun, ResetAverageKeepsExtremesAndSamples)
{
    ScopeRun run(setup_of({"v="}));
    run.take_line(0, "v=10");
    run.take_line(1, "v=20");
    run.reset_average();
    const ScopeRefresh view = run.refresh(0, 1000);
    EXPECT_EQ(view.series[0].avg_text, "-");
    EXPECT_EQ(view.series[0].sample_count, 0);
    EXPECT_EQ(view.series[0].min_text, "10");
    EXPECT_EQ(view.series[0].max_text, "20");
    EXPECT_EQ(view.series[0].points.size(), 2U);
}

} // namespace
} // namespace kelvo
