#include "core/scope/scope_clock.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>

namespace kelvo {

std::optional<ClockOfDay> local_clock_of_day(double epoch_ms)
{
    // Far beyond any calendar localtime_r accepts, yet safely inside the 64-bit range the
    // conversion below needs.
    if (!std::isfinite(epoch_ms) || std::fabs(epoch_ms) > 9.0e18)
        return std::nullopt;
    // floor, not truncation: before 1970 the milliseconds must stay positive.
    const double seconds = std::floor(epoch_ms / 1000.0);
    const auto whole = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (localtime_r(&whole, &tm) == nullptr)
        return std::nullopt;
    int millis = static_cast<int>(std::floor(epoch_ms - seconds * 1000.0));
    millis = millis < 0 ? 0 : (millis > 999 ? 999 : millis);
    return ClockOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec, millis};
}

std::string format_clock_time(double epoch_ms)
{
    const auto t = local_clock_of_day(epoch_ms);
    if (!t)
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t->hour, t->minute, t->second);
    return text;
}

std::string format_x_label(double value)
{
    if (std::isnan(value))
        return {};
    const double rounded = std::round(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (rounded >= 9223372036854775808.0)
        return std::to_string(std::numeric_limits<std::int64_t>::max());
    if (rounded < -9223372036854775808.0)
        return std::to_string(std::numeric_limits<std::int64_t>::min());
    return std::to_string(static_cast<std::int64_t>(rounded));
}

} // namespace kelvo
