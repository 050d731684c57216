#include "core/files/local_time.hpp"

#include <cstdio>
#include <ctime>

namespace kelvo {

LocalTime to_local_time(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    // floor, not a cast: before 1970 a cast would round towards zero and give a negative
    // millisecond.
    const auto whole = floor<seconds>(when);
    const auto millis = duration_cast<milliseconds>(when - whole).count();
    const std::time_t secs = system_clock::to_time_t(whole);

    std::tm tm{};
    LocalTime out;
    if (localtime_r(&secs, &tm) == nullptr)
        return out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = static_cast<int>(millis);
    return out;
}

LocalTime local_time_now() { return to_local_time(std::chrono::system_clock::now()); }

std::string time_stamp_text(const LocalTime& t)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
    return text;
}

std::string date_time_stamp(const LocalTime& t)
{
    char text[80]; // room for any int in each field
    std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

} // namespace kelvo
