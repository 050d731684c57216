#pragma once
// Local times in a test must read the same on every machine: while an override lives, TZ names
// the zone it was given; afterwards TZ is removed again, so the machine's own zone is back for
// whatever runs next.

#include <cstdlib>
#include <ctime>

namespace kelvo {

class TimeZoneOverride {
public:
    explicit TimeZoneOverride(const char* zone = "UTC") { use(zone); }
    ~TimeZoneOverride()
    {
        ::unsetenv("TZ");
        ::tzset();
    }

    TimeZoneOverride(const TimeZoneOverride&) = delete;
    TimeZoneOverride& operator=(const TimeZoneOverride&) = delete;

    // Switches to another zone (a TZ text such as "XYZ-9") for the rest of the override.
    void use(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
};

} // namespace kelvo
