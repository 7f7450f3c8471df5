#include "calendar/islamic.h"

#include <cstdint>

namespace dudav {
namespace {

// The day before 1 Muharram of year 1 (Julian July 16, 622).
constexpr std::int32_t islamic_epoch = 227014;

// Eleven leap years in every 30-year cycle, spread as evenly as the rule
// (14 + 11 y) mod 30 < 11 spaces them. The test runs in 32 bits: in 16 bits
// 11 y + 14 leaves the range after year 2977, and only in 32 bits does it
// keep agreeing with the leap days that absolute_from_islamic counts.
constexpr bool leap_year(std::int32_t year) { return (14 + 11 * year) % 30 < 11; }

}  // namespace

// Months alternate 30 and 29 days from Muharram; a leap year lengthens the last.
std::int16_t last_day_of_islamic_month(std::int16_t mo, std::int16_t yr) {
    if (mo % 2 != 0) return 30;
    if (mo == 12 && leap_year(yr)) return 30;
    return 29;
}

// The earlier months of the year alternate 30 and 29 days (a 16-bit sum, which
// simply carries on past month 12); each earlier year has 354 days, and
// (3 + 11 y) / 30 counts the leap days of the years before y.
std::int32_t absolute_from_islamic(date dt) {
    const auto earlier_months = static_cast<std::int16_t>(29 * (dt.month - 1) + dt.month / 2);
    const auto y1 = static_cast<std::int16_t>(dt.year - 1);
    return dt.day + earlier_months + std::int32_t{354} * y1 +
           (3 + std::int32_t{11} * dt.year) / 30 + islamic_epoch;
}

// No year has more than 355 days, so the estimate never passes the year that
// holds d and a short forward search finds it. Days before the epoch have no
// Islamic date ({0, 0, 0}); days after the end of year 32767 cannot be written
// as a date and give that last day.
date islamic_from_absolute(std::int32_t d) {
    if (d <= islamic_epoch) return {0, 0, 0};
    const date last_date{12, last_day_of_islamic_month(12, max_year), max_year};
    if (d > absolute_from_islamic(last_date)) return last_date;

    auto year = static_cast<std::int16_t>((d - islamic_epoch) / 355);
    while (year < max_year &&
           d >= absolute_from_islamic({1, 1, static_cast<std::int16_t>(year + 1)})) {
        ++year;
    }
    std::int16_t month = 1;
    while (month < 12 &&
           d > absolute_from_islamic({month, last_day_of_islamic_month(month, year), year})) {
        ++month;
    }
    const auto day = static_cast<std::int16_t>(d - absolute_from_islamic({month, 1, year}) + 1);
    return {month, day, year};
}

}  // namespace dudav
