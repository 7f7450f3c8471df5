#include "calendar/gregoria.h"

#include <cstdint>

#include "calendar/twelve_months.h"

namespace dudav {

using namespace twelve_months;
using namespace gregorian_rules;

std::int16_t last_day_of_gregorian_month(std::int16_t month, std::int16_t year) {
    const month_in_year m = resolve_month(month, year);
    if (m.month == 2 && leap_year(m.year)) return 29;
    return month_lengths[m.month - 1];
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
