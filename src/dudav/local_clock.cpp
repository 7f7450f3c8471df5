#include "dudav/local_clock.h"

#include <cmath>
#include <ctime>

#include "astro/dateconv.h"

namespace dudav {

namespace {

// Julian Day of 1970-01-01 0:00 UT, the origin of the C library's clock.
constexpr double jd_of_unix_epoch = 2440587.5;

}  // namespace

std::int64_t rounded_universal_time(double jd_et, std::int16_t reported_year) {
    const double minutes = (jd_et - jd_of_unix_epoch) * 1440.0 - et_to_ut(reported_year);
    return static_cast<std::int64_t>(std::floor(minutes + 0.5)) * 60;
}

bool local_instant(double jd_et, date reported, std::int64_t& ut, std::tm& tm) {
    // Instants come from the sun and moon formulas for a year the calendar
    // handles (1 to 32766): a few hundred thousand million seconds at most,
    // well inside time_t. Anything else is no reading at all.
    const double jd_limit = 1.5e7;
    if (!(jd_et > -jd_limit && jd_et < jd_limit)) return false;
    ut = rounded_universal_time(jd_et, reported.year);
    const std::time_t t = static_cast<std::time_t>(ut);
    tm = std::tm{};
    if (localtime_r(&t, &tm) == nullptr) return false;
    return tm.tm_year + 1900 == reported.year && tm.tm_mon + 1 == reported.month &&
           tm.tm_mday == reported.day;
}

clock_reading twelve_hour_reading(const std::tm& tm) {
    clock_reading r{};

    r.minute = tm.tm_min;
    if (tm.tm_hour < 12) {
        r.hour = tm.tm_hour;
        r.suffix = "am";
    } else {
        r.hour = tm.tm_hour == 12 ? 12 : tm.tm_hour - 12;
        r.suffix = "pm";
    }
    // The abbreviation lives in the C library's zone data, which the next
    // tzset() may replace; the reading keeps a copy of its own.
    r.zone = tm.tm_zone != nullptr ? tm.tm_zone : "";
    return r;
}

bool local_clock_reading(double jd_et, date reported, clock_reading& r) {
    std::int64_t ut = 0;
    std::tm tm{};
    if (!local_instant(jd_et, reported, ut, tm)) return false;
    r = twelve_hour_reading(tm);
    return true;
}

}  // namespace dudav
