#pragma once
// The local wall-clock time broken down to the millisecond, as file names, time stamps and
// capture time marks need it.

#include <chrono>
#include <functional>
#include <string>

namespace kelvo {

struct LocalTime {
    int year = 1970;     // in full, e.g. 2026
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..60 (a leap second shows as 60)
    int millisecond = 0; // 0..999

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// A source of the current local time. File writers take one so that tests can fix the time.
using LocalClock = std::function<LocalTime()>;

// The given instant in the local time zone (localtime_r, so it is safe on any thread).
LocalTime to_local_time(std::chrono::system_clock::time_point when);

// The current local time.
LocalTime local_time_now();

// The time of day to the millisecond, "hh:mm:ss.mmm", as the log's rows and the auto log's
// show it.
std::string time_stamp_text(const LocalTime& t);

// The date and the time to the second, "2026_03_12_094507", as the names of the files the
// program makes begin or end with it; each adds its own surroundings.
std::string date_time_stamp(const LocalTime& t);

} // namespace kelvo
