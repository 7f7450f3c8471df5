#pragma once
#include <cstdint>

#include "date.h"
#include "twelve_months.h"

namespace dudav {

// The leap-year rule and the day counts built on it; constexpr, so that
// constants of the day scale can be computed and checked at compile time.
namespace gregorian_rules {

constexpr bool leap_year(std::int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Leap years in 1..y, taken with floor division so that the difference of two
// values counts the leap years between them on either side of year 0.
constexpr std::int32_t leap_years_through(std::int32_t y) {
    using twelve_months::floor_div;
    return floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400);
}

// Days from January 1 of year `from` to January 1 of year `to` (from <= to).
constexpr std::int32_t days_between_years(std::int32_t from, std::int32_t to) {
    return 365 * (to - from) + leap_years_through(to - 1) - leap_years_through(from - 1);
}

// Days of the year before the first of the month, by this calendar's leap rule.
constexpr std::int32_t days_before(twelve_months::month_in_year m) {
    return twelve_months::days_before(m, leap_year(m.year));
}

}  // namespace gregorian_rules

std::int16_t last_day_of_gregorian_month(std::int16_t month, std::int16_t year);
date gregorian_from_absolute(std::int32_t d);

// Days of the earlier months, then of the earlier years: 365 each plus the
// leap days of the four-year rule less the skipped century years. The years
// are counted in 16 bits with truncating quotients, like the date record
// itself; that is exact for every year from 1 on. A day past its month's end
// simply counts on.
constexpr std::int32_t absolute_from_gregorian(date dt) {
    using namespace gregorian_rules;
    using twelve_months::month_in_year;
    using twelve_months::resolve_month;
    const month_in_year m = resolve_month(dt.month, dt.year);
    const auto y1 = static_cast<std::int16_t>(dt.year - 1);
    const std::int32_t later_years = m.year == dt.year ? 0 : days_between_years(dt.year, m.year);
    return dt.day + days_before(m) + later_years + std::int32_t{365} * y1 + y1 / 4 - y1 / 100 +
           y1 / 400;
}

static_assert(absolute_from_gregorian({1, 1, 1}) == 1);
static_assert(absolute_from_gregorian({1, 1, 2001}) == 730486);

std::int32_t kday_on_or_before(std::int32_t d, std::int16_t k);

}  // namespace dudav
