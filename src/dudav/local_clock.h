#pragma once
// The local clock reading of an astronomical instant, as the season and
// moon-phase lines print it: universal time rounded to the minute, then the
// C library's rules for the zone in TZ at that very instant.
#include <cstdint>
#include <ctime>
#include <string>

#include "calendar/date.h"

namespace dudav {

struct clock_reading {
    int hour;  // 12-hour clock: 0 to 11 in the morning, 12 and 1 to 11 after noon
    int minute;
    const char* suffix;  // "am" or "pm"
    std::string zone;    // the zone's abbreviation in force at the instant
};

// The instant (a Julian Day in ephemeris time) on the local clock; false when
// its local date is not the reported day, so every instant shows on exactly
// one day. The zone must have been set up with tzset().
bool local_clock_reading(double jd_et, date reported, clock_reading& r);

// A broken-down local time on the 12-hour clock of the lines.
clock_reading twelve_hour_reading(const std::tm& tm);

// The same instant as seconds of universal time (rounded to the minute) and
// as the broken-down local time, with its zone's offset and abbreviation;
// false when its local date is not the reported day.
bool local_instant(double jd_et, date reported, std::int64_t& ut, std::tm& tm);

// Universal time of an instant, rounded to the minute (30 seconds and more
// round up), as seconds since 1970-01-01 0:00 UT. Delta T is taken for the
// reported year. Used by local_clock_reading; exposed for its tests.
std::int64_t rounded_universal_time(double jd_et, std::int16_t reported_year);

}  // namespace dudav
