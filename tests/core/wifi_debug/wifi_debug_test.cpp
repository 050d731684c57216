/*
 * Checks the pieces of the Wi-Fi debug view: the first number after a key in a driver line, the
 * dash for an unknown value, the false-alarm monitor that averages the samples taken between
 * interval ticks, and the AT commands built from what the user typed. Samples go in with
 * fa_take_samples, and each fa_interval_tick either closes an interval, averaging and clearing the
 * samples, or reports that nothing new came of it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/wifi_debug/fa_counter.hpp"
#include "core/wifi_debug/fa_monitor.hpp"
#include "core/wifi_debug/wifi_debug_commands.hpp"

namespace kelvo {
namespace {

constexpr auto u64_max = std::numeric_limits<std::uint64_t>::max();

// The key must match case and all. The first run of digits after it counts, even past a minus sign
// or inside "(ch1)". A run beyond 64 bits gives no value rather than a wrapped one.
TEST(ValueAfterKey, FirstDigitRunAfterTheKey)
{
    struct Case {
        const char* line;
        const char* key;
        std::optional<std::uint64_t> out;
    };
    const Case cases[] = {
        {"CCK_FA: 1234", "CCK_FA", 1234},
        {"CCK_FA=-7", "CCK_FA", 7},
        {"CCK_FA(ch1) 30", "CCK_FA", 1},
        {"cck_fa: 5", "CCK_FA", std::nullopt},
        {"CCK_FA: none", "CCK_FA", std::nullopt},
        {"CCK_FA", "CCK_FA", std::nullopt},
        {"[Core0] CCK_FA: 3 OFDM_FA: 9", "OFDM_FA", 9},
        {"OFDM_FA: 9 CCK_FA: 3", "CCK_FA", 3},
        {"CCK_FA: 1 CCK_FA: 2", "CCK_FA", 1},
        {"CCK_FA: 18446744073709551615", "CCK_FA", u64_max},
        {"CCK_FA: 18446744073709551616", "CCK_FA", std::nullopt},
        {"CCK_FA: 007", "CCK_FA", 7},
        {"no key 12", "CCK_FA", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value_after_key(c.line, c.key), c.out) << c.line;
}

TEST(OptionalNumberText, DecimalOrDash)
{
    EXPECT_EQ(optional_number_text(std::nullopt), "-");
    EXPECT_EQ(optional_number_text(0), "0");
    EXPECT_EQ(optional_number_text(u64_max), "18446744073709551615");
}

class FaMonitorTest : public ::testing::Test {
protected:
    // Every test starts from this monitor; as the ticks below show, its first interval ends at
    // 1500 and not at 1499.
    FaMonitor monitor = FaMonitor::start(500, 1000);
};

TEST_F(FaMonitorTest, AveragesRoundDownOncePerInterval)
{
    // CCK takes 10, 11 and 12, which sum to 33 and average 11. OFDM takes 1 and 2, which sum to 3,
    // and 3 / 2 rounds down to 1.
    for (const char* line : {"CCK_FA: 10", "CCK_FA: 11 OFDM_FA: 1", "CCK_FA: 12 OFDM_FA: 2"})
        fa_take_samples(monitor, line);
    // One millisecond short of the interval, so no average is made and the samples stay.
    EXPECT_FALSE(fa_interval_tick(monitor, 1499));
    EXPECT_TRUE(fa_interval_tick(monitor, 1500));
    EXPECT_EQ(monitor.cck_average, 11U);
    EXPECT_EQ(monitor.ofdm_average, 1U);
    EXPECT_TRUE(monitor.cck_samples.empty());
    EXPECT_EQ(monitor.last_tick_ms, 1500U);
}

TEST_F(FaMonitorTest, CounterWithoutSamplesKeepsItsAverage)
{
    fa_take_samples(monitor, "CCK_FA: 4 OFDM_FA: 8");
    ASSERT_TRUE(fa_interval_tick(monitor, 1500));
    // This interval brings only an OFDM sample, so CCK keeps the 4 from the interval before.
    fa_take_samples(monitor, "OFDM_FA: 2");
    ASSERT_TRUE(fa_interval_tick(monitor, 2000));
    EXPECT_EQ(monitor.cck_average, 4U);
    EXPECT_EQ(monitor.ofdm_average, 2U);
    // An interval without any sample ends but reports nothing new.
    EXPECT_FALSE(fa_interval_tick(monitor, 2600));
    EXPECT_EQ(monitor.last_tick_ms, 2600U);
}

TEST_F(FaMonitorTest, OnlyOfdmLeavesCckUnknown)
{
    // No CCK sample was ever taken, so its average stays empty and shows as "-".
    fa_take_samples(monitor, "OFDM_FA: 5");
    ASSERT_TRUE(fa_interval_tick(monitor, 1500));
    EXPECT_EQ(monitor.cck_average, std::nullopt);
    EXPECT_EQ(optional_number_text(monitor.cck_average), "-");
}

TEST_F(FaMonitorTest, SumWrapsAndClockGoingBackCountsAsNoTime)
{
    monitor.cck_samples = {u64_max, 3};
    // 10 is before the monitor's start, so the tick closes no interval and the two samples survive
    // for the tick at 1500.
    EXPECT_FALSE(fa_interval_tick(monitor, 10)); // before the start: no time passed
    ASSERT_TRUE(fa_interval_tick(monitor, 1500));
    EXPECT_EQ(monitor.cck_average, 1U); // (2^64 - 1 + 3) mod 2^64 = 2, / 2
}

TEST(WifiDebugCommands, FixedCommands)
{
    EXPECT_EQ(power_save_command(true), "AT+WLDBG=ps 1");
    EXPECT_EQ(power_save_command(false), "AT+WLDBG=ps 0");
    // Only 0 and 1 pass through unchanged. 2 is sent as 9, and any other value, negative ones
    // included, falls back to 0.
    EXPECT_EQ(edcca_command(0), "AT+WLDBG=dbg edcca 0");
    EXPECT_EQ(edcca_command(1), "AT+WLDBG=dbg edcca 1");
    EXPECT_EQ(edcca_command(2), "AT+WLDBG=dbg edcca 9");
    EXPECT_EQ(edcca_command(3), "AT+WLDBG=dbg edcca 0");
    EXPECT_EQ(edcca_command(-1), "AT+WLDBG=dbg edcca 0");
}

TEST(WifiDebugCommands, DigMargin)
{
    struct Case {
        const char* in;
        bool command;
        const char* text;
    };
    // The margin is hex, with or without "0x", and white space round it is dropped. It is sent
    // lower case without leading zeros, so "0x3C" goes out as "0x3c". Anything above 0x3c or not
    // hex is refused, and a blank box gets its own message.
    const Case cases[] = {
        {"0x3C", true, "AT+WLDBG=dbg dig_th 0x3c"},
        {"0", true, "AT+WLDBG=dbg dig_th 0x0"},
        {" 3c ", true, "AT+WLDBG=dbg dig_th 0x3c"},
        {"3d", false, "DIG margin is not valid, range is 0x00-0x3c"},
        {"xyz", false, "DIG margin is not valid, range is 0x00-0x3c"},
        {"", false, "Please enter DIG margin in text box"},
        {"  ", false, "Please enter DIG margin in text box"},
    };
    for (const Case& c : cases) {
        const OrFailure<AtCommand> result = dig_margin_command(c.in);
        if (c.command)
            EXPECT_EQ(std::get<AtCommand>(result).text, c.text) << c.in;
        else
            EXPECT_EQ(std::get<Failure>(result).text, c.text) << c.in;
    }
}

TEST(WifiDebugCommands, DbgStartChecksMarginThenInterval)
{
    // The interval is given in seconds and comes back in milliseconds, so "0.5" becomes 500.
    auto start = std::get<DbgStart>(dbg_start_request("ff", "0.5"));
    EXPECT_EQ(start.command, "AT+WLDBG=dbg fw_dbg 0xff");
    EXPECT_EQ(start.interval_ms, 500U);
    EXPECT_EQ(std::get<DbgStart>(dbg_start_request("0x05", "2")).command, "AT+WLDBG=dbg fw_dbg 0x5");
    const std::string interval_text = "FA interval must be a number of seconds greater than 0";
    // The margin is checked first: with both fields bad, only the margin's message is given.
    EXPECT_EQ(std::get<Failure>(dbg_start_request("", "x")).text, "Please enter DBG margin in text box");
    EXPECT_EQ(std::get<Failure>(dbg_start_request("100", "x")).text, "DBG margin is not valid, range is 0x00-0xff");
    EXPECT_EQ(std::get<Failure>(dbg_start_request("ff", "abc")).text, interval_text);
}

TEST(FaIntervalMs, SecondsToMillisecondsSaturating)
{
    struct Case {
        const char* in;
        std::optional<std::uint64_t> out;
    };
    // Seconds become milliseconds rounded to nearest, and anything too large saturates at the
    // 64-bit maximum. A zero, negative, non-finite or malformed value is refused. A value that
    // overflows a double, such as 1e400, is also refused, where 1e300 saturates.
    const Case cases[] = {
        {"0.5", 500},
        {"5", 5000},
        {" +2 ", 2000},
        {"0.0001", 1},
        {"0.0015", 2}, // halves round away from zero
        {"1e-3", 1},
        {"1.5E1", 15000},
        {".5", 500},
        {"5.", 5000},
        {"1e300", u64_max},
        {"18446744073709551.615", u64_max},
        {"0", std::nullopt},
        {"-0", std::nullopt},
        {"-2", std::nullopt},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},  // beyond the double range
        {"1e-400", std::nullopt}, // reads as zero
        {"", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"0x10", std::nullopt},
        {"1 0", std::nullopt},
        {"++1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fa_interval_ms(c.in), c.out) << '"' << c.in << '"';
}

} // namespace
} // namespace kelvo
