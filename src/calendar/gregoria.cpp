#include "calendar/gregoria.h"

#include <cstdint>

#include "calendar/twelve_months.h"

namespace dudav {
namespace {

using namespace twelve_months;

// The largest year a date record can hold.
constexpr std::int16_t max_year = 32767;

constexpr bool leap_year(std::int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Leap years in 1..y, taken with floor division so that the difference of two
// values counts the leap years between them on either side of year 0.
constexpr std::int32_t leap_years_through(std::int32_t y) {
    return floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400);
}

// Days from January 1 of year `from` to January 1 of year `to` (from <= to).
constexpr std::int32_t days_between_years(std::int32_t from, std::int32_t to) {
    return 365 * (to - from) + leap_years_through(to - 1) - leap_years_through(from - 1);
}

// Days of the year before the first of the month, by this calendar's leap rule.
constexpr std::int32_t days_before(month_in_year m) {
    return twelve_months::days_before(m, leap_year(m.year));
}

}  // namespace

std::int16_t last_day_of_gregorian_month(std::int16_t month, std::int16_t year) {
    const month_in_year m = resolve_month(month, year);
    if (m.month == 2 && leap_year(m.year)) return 29;
    return gregorian_month_lengths[m.month - 1];
}

// Days of the earlier months, then of the earlier years: 365 each plus the
// leap days of the four-year rule less the skipped century years. The years
// are counted in 16 bits with truncating quotients, like the date record
// itself; that is exact for every year from 1 on. A day past its month's end
// simply counts on.
std::int32_t absolute_from_gregorian(date dt) {
    const month_in_year m = resolve_month(dt.month, dt.year);
    const auto y1 = static_cast<std::int16_t>(dt.year - 1);
    const std::int32_t later_years = m.year == dt.year ? 0 : days_between_years(dt.year, m.year);
    return dt.day + days_before(m) + later_years + std::int32_t{365} * y1 + y1 / 4 - y1 / 100 +
           y1 / 400;
}

// The year comes from an estimate that never passes the year holding d and a
// short forward search. From day 1 on, the estimate takes the mean year of the
// 400-year cycle of 146097 days, which lands at most two years early; earlier
// days keep the plain estimate d / 366 (no year is longer), from which the search
// never moves. The search runs in 32 bits and stops at the largest year: days
// after December 31, 32767 cannot be written as a date and give that last day.
date gregorian_from_absolute(std::int32_t d) {
    const date last_date{12, 31, max_year};
    if (d > absolute_from_gregorian(last_date)) return last_date;

    auto year = static_cast<std::int16_t>(d >= 1 ? (std::int64_t{d} - 1) * 400 / 146097 : d / 366);
    while (year < max_year &&
           d >= absolute_from_gregorian({1, 1, static_cast<std::int16_t>(year + 1)})) {
        ++year;
    }
    const std::int32_t new_year = absolute_from_gregorian({1, 1, year});
    std::int16_t month = 1;
    while (month < 12 && d >= new_year + days_before({month + 1, year})) ++month;
    // Far below the first year the distance leaves 32 bits; it wraps as the 16-bit day.
    const auto day =
        static_cast<std::int16_t>(std::int64_t{d} - new_year - days_before({month, year}) + 1);
    return {month, day, year};
}

// Stepping back by the distance from weekday k lands on weekday k. The
// remainder truncates toward zero, so for d - k < 0 the step goes forward.
// d - k is formed in 64 bits since it can leave the 32-bit range at the ends;
// the result always stays within six days of d.
std::int32_t kday_on_or_before(std::int32_t d, std::int16_t k) {
    return static_cast<std::int32_t>(d - (std::int64_t{d} - k) % 7);
}

}  // namespace dudav
