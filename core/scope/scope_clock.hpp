#pragma once
// The scope's axis texts, and the clock of day its CSV writer puts in the time column, for
// instants given as milliseconds since 1970 (UTC) in a 64-bit float, in the local time zone. A
// value that is no date (not finite, or beyond what the calendar functions take) gives an
// empty text rather than a made-up time.

#include <optional>
#include <string>

namespace kelvo {

struct ClockOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

std::optional<ClockOfDay> local_clock_of_day(double epoch_ms);

// "%H:%M:%S", or "".
std::string format_clock_time(double epoch_ms);

// An X-axis label: the value rounded to the nearest whole number (halves away from zero),
// held at the 64-bit limits; "" for a value that is not a number.
std::string format_x_label(double value);

} // namespace kelvo
