#pragma once
// Pieces shared by the two calendars of twelve Roman months, Gregorian and
// Julian: they differ only in their leap-year rule and epoch.
#include <array>
#include <cstdint>

namespace dudav::twelve_months {

// Days of each month in a common year, January first: the one table of both
// calendars.
inline constexpr std::int16_t month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days before the first of each month in a common year, from the lengths.
inline constexpr std::array<std::int16_t, 12> days_before_month = [] {
    std::array<std::int16_t, 12> before{};
    for (int m = 1; m < 12; ++m)
        before[m] = static_cast<std::int16_t>(before[m - 1] + month_lengths[m - 1]);
    return before;
}();
static_assert(days_before_month[2] == 59 && days_before_month[11] == 334);
static_assert(days_before_month[11] + month_lengths[11] == 365);

// Division rounding toward minus infinity, so leap-day counts stay right on
// either side of year 0.
constexpr std::int32_t floor_div(std::int32_t a, std::int32_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// A month number named in a given year, resolved to a real month (1..12) and
// the year it lies in. Months past December count on into the following
// years, so month 13 of 1992 is January 1993; months of 0 or less are read as
// January, which is what the month sum makes of them (it adds nothing).
struct month_in_year {
    std::int32_t month;
    std::int32_t year;
};

constexpr month_in_year resolve_month(std::int16_t month, std::int16_t year) {
    if (month < 1) return {1, year};
    return {(month - 1) % 12 + 1, year + (month - 1) / 12};
}

// Days of the year before the first of the month; leap tells whether the
// month's year has a February 29.
constexpr std::int32_t days_before(month_in_year m, bool leap) {
    return days_before_month[m.month - 1] + (m.month > 2 && leap);
}

}  // namespace dudav::twelve_months
