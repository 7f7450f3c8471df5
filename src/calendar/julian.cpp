#include "calendar/julian.h"

#include <cstdint>

#include "calendar/twelve_months.h"

namespace dudav {
namespace {

using namespace twelve_months;

// January 1 of Julian year 1 is absolute day -1: by then the Julian count
// runs two days behind the backward-extended Gregorian one.
constexpr std::int32_t julian_epoch_shift = 2;

constexpr bool leap_year(std::int32_t year) { return year % 4 == 0; }

// Days from January 1 of year `from` to January 1 of year `to` (from <= to);
// floor division keeps the leap-year count right on either side of year 0.
constexpr std::int32_t days_between_years(std::int32_t from, std::int32_t to) {
    return 365 * (to - from) + floor_div(to - 1, 4) - floor_div(from - 1, 4);
}

// Days of the year before the first of the month, by this calendar's leap rule.
constexpr std::int32_t days_before(month_in_year m) {
    return twelve_months::days_before(m, leap_year(m.year));
}

}  // namespace

std::int16_t last_day_of_julian_month(std::int16_t mo, std::int16_t yr) {
    const month_in_year m = resolve_month(mo, yr);
    if (m.month == 2 && leap_year(m.year)) return 29;
    return month_lengths[m.month - 1];
}

// Days of the earlier months, then 365 for each earlier year plus one for
// every fourth, counted in 16 bits with a truncating quotient like the date
// record itself (exact from year 1 on); then the shift to the absolute scale.
std::int32_t absolute_from_julian(date dt) {
    const month_in_year m = resolve_month(dt.month, dt.year);
    const auto y1 = static_cast<std::int16_t>(dt.year - 1);
    const std::int32_t later_years = m.year == dt.year ? 0 : days_between_years(dt.year, m.year);
    return dt.day + days_before(m) + later_years + std::int32_t{365} * y1 + y1 / 4 -
           julian_epoch_shift;
}

// The year comes from an estimate that never passes the year holding d and a
// short forward search. From the epoch on (d >= -1), the estimate takes the
// mean year of the four-year cycle of 1461 days and lands at most two years
// early; earlier days keep the plain estimate (d + 2) / 366 (no year is longer),
// from which the search never moves. The search stops at the largest year:
// days after its end cannot be written as a date and give its last day.
date julian_from_absolute(std::int32_t d) {
    const date last_date{12, 31, max_year};
    if (d > absolute_from_julian(last_date)) return last_date;

    const std::int32_t since_epoch = d + julian_epoch_shift - 1;
    auto year = static_cast<std::int16_t>(since_epoch >= 0 ? std::int64_t{since_epoch} * 4 / 1461
                                                           : (d + julian_epoch_shift) / 366);
    while (year < max_year &&
           d >= absolute_from_julian({1, 1, static_cast<std::int16_t>(year + 1)})) {
        ++year;
    }
    const std::int32_t new_year = absolute_from_julian({1, 1, year});
    std::int16_t month = 1;
    while (month < 12 && d >= new_year + days_before({month + 1, year})) ++month;
    // Far below the first year the distance leaves 32 bits; it wraps as the 16-bit day.
    const auto day =
        static_cast<std::int16_t>(std::int64_t{d} - new_year - days_before({month, year}) + 1);
    return {month, day, year};
}

}  // namespace dudav
