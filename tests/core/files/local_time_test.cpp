/*
 * Tests how a millisecond system time breaks down into local calendar fields under a zone the test
 * sets, and the fixed-width time-of-day text made from those fields.
 */
#include "core/files/local_time.hpp"

#include <gtest/gtest.h>

#include "tests/support/time_zone_override.hpp"

namespace kelvo {
namespace {

using namespace std::chrono;

// The zone member lets each test switch zones by name through use_zone.
class LocalTimeTest : public ::testing::Test {
protected:
    void use_zone(const char* tz) { zone.use(tz); }

    TimeZoneOverride zone;
};

TEST_F(LocalTimeTest, BreaksDownInTheLocalZoneToTheMillisecond)
{
    const sys_time<milliseconds> when = sys_days{year{2026} / 3 / 3} + 9h + 5min + 7s + 42ms;
    use_zone("UTC");
    EXPECT_EQ(to_local_time(when), (LocalTime{2026, 3, 3, 9, 5, 7, 42}));
    use_zone("XYZ-9"); // nine hours east of UTC
    EXPECT_EQ(to_local_time(when), (LocalTime{2026, 3, 3, 18, 5, 7, 42}));
    use_zone("XYZ+10"); // ten hours west: the day before
    EXPECT_EQ(to_local_time(when), (LocalTime{2026, 3, 2, 23, 5, 7, 42}));
}

// -500 ms lies half a second before the epoch, so the second steps back to 23:59:59 and the
// millisecond field reads 500, not -500.
TEST_F(LocalTimeTest, MillisecondsBeforeTheEpochStayPositive)
{
    use_zone("UTC");
    const sys_time<milliseconds> when{milliseconds{-500}};
    EXPECT_EQ(to_local_time(when), (LocalTime{1969, 12, 31, 23, 59, 59, 500}));
}

// Each field is zero-padded to a fixed width, so 9:5:7 and 42 ms read 09:05:07.042.
TEST(TimeStampText, ShowsTheTimeOfDayToTheMillisecondInFixedWidths)
{
    const struct {
        LocalTime time;
        const char* text;
    } cases[] = {
        {{2026, 3, 3, 9, 5, 7, 42}, "09:05:07.042"},
        {{2026, 3, 3, 0, 0, 0, 0}, "00:00:00.000"},
        {{2026, 12, 31, 23, 59, 59, 999}, "23:59:59.999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(time_stamp_text(c.time), c.text);
}

} // namespace
} // namespace kelvo
