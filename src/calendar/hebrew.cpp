#include "calendar/hebrew.h"

#include <cstdint>

namespace dudav {
namespace {

// The Hebrew day count has day 1 on 1 Tishri of year 1, absolute day
// -1373427, so day c of the count is absolute day c + 1 - 1373429.
constexpr std::int32_t hebrew_epoch_offset = 1373429;

// Months numbered from Nisan; a 1 marks the months that always have 29 days
// (Iyyar, Tammuz, Elul, Teveth, Adar II).
constexpr std::int16_t list[13] = {0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1};

// Time of day in parts: an hour has 1080 of them.
constexpr std::int32_t parts(std::int32_t hours, std::int32_t extra_parts) {
    return 1080 * hours + extra_parts;
}

// Seven leap years in every 19, spread as evenly as (7 y + 1) mod 19 < 7
// spaces them: years 3, 6, 8, 11, 14, 17 and 19 of the cycle.
constexpr bool leap_year(std::int32_t year) { return (7 * year + 1) % 19 < 7; }

constexpr std::int32_t months_in_year(bool leap) { return leap ? 13 : 12; }

// 1 Tishri of year y as a number of the day count. The mean conjunction
// opening the year is counted from the one that opened year 1 (day 1, 5 hours
// 204 parts) in months of 29 days 12 hours 793 parts, split into days, hours
// and parts so that every piece fits 32 bits. The new year moves to the next
// day when the conjunction falls at or after noon (18 hours into a day that
// begins at six in the evening), on a Tuesday so late that a common year
// would run to 356 days, or on a Monday so late after a leap year that that
// year would be cut to 382 days; and once more if it would land on a Sunday,
// Wednesday or Friday.
constexpr std::int32_t new_year_day(std::int32_t y) {
    const std::int32_t y1 = y - 1;
    const std::int32_t cycle_year = y1 % 19;
    // Whole cycles, twelve months for each year of this cycle, and its leap months so far.
    const std::int32_t months = 235 * (y1 / 19) + 12 * cycle_year + (7 * cycle_year + 1) / 19;
    const std::int32_t parts_elapsed = 204 + 793 * (months % 1080);
    const std::int32_t hours_elapsed =
        5 + 12 * months + 793 * (months / 1080) + parts_elapsed / 1080;
    const std::int32_t conjunction_day = 1 + 29 * months + hours_elapsed / 24;
    const std::int32_t time_of_day = parts(hours_elapsed % 24, parts_elapsed % 1080);
    const std::int32_t weekday = conjunction_day % 7;

    const bool postponed = time_of_day >= parts(18, 0) ||
                           (weekday == 2 && time_of_day >= parts(9, 204) && !leap_year(y)) ||
                           (weekday == 1 && time_of_day >= parts(15, 589) && leap_year(y - 1));
    const std::int32_t day = conjunction_day + postponed;
    const std::int32_t new_year_weekday = day % 7;
    return new_year_weekday == 0 || new_year_weekday == 3 || new_year_weekday == 5 ? day + 1 : day;
}

// What the month arithmetic needs to know of one year.
struct hebrew_year {
    std::int32_t first_day;  // absolute day of 1 Tishri
    std::int32_t length;     // days, 353 to 355 or 383 to 385
    bool leap;
};

constexpr std::int32_t first_day_of(std::int32_t y) {
    return new_year_day(y) + 1 - hebrew_epoch_offset;
}

constexpr hebrew_year year_facts(std::int32_t y) {
    const std::int32_t start = new_year_day(y);
    return {start + 1 - hebrew_epoch_offset, new_year_day(y + 1) - start, leap_year(y)};
}

// Heshvan and Kislev take up the variation of the year's length, whose last
// digit tells the kind: 3 both short, 4 regular, 5 both long. Adar has a 30th
// day when Adar II follows it. m is 1..13.
constexpr std::int16_t month_length(std::int32_t m, const hebrew_year& yr) {
    if (list[m - 1] != 0) return 29;
    if (m == 12 && !yr.leap) return 29;
    if (m == 8 && yr.length % 10 != 5) return 29;
    if (m == 9 && yr.length % 10 == 3) return 29;
    return 30;
}

// The year runs Tishri (7) to Adar or Adar II, then Nisan (1) to Elul (6).
constexpr std::int32_t next_month(std::int32_t m, const hebrew_year& yr) {
    return m == months_in_year(yr.leap) ? 1 : m + 1;
}

// Days from 1 Tishri to the first of month m (a month of the year).
constexpr std::int32_t days_before_month(std::int32_t month, const hebrew_year& yr) {
    std::int32_t days = 0;
    for (std::int32_t m = 7; m != month; m = next_month(m, yr)) days += month_length(m, yr);
    return days;
}

struct month_in_year {
    std::int32_t month;
    std::int32_t year;
};

// A month number named in a given year, resolved to a month of a year. A
// month past the year's last counts on in the order of the year, Nisan to
// Elul and then into the following years: month 13 of a common year is its
// Nisan (which is what the month sum makes of it), month 19 of a common year
// is Tishri of the next. Months of 0 or less add no months: they stand for
// Nisan.
constexpr month_in_year resolve_month(std::int16_t month, std::int16_t year) {
    if (month < 1) return {1, year};
    if (month <= months_in_year(leap_year(year))) return {month, year};
    std::int32_t y = year;
    std::int32_t after_tishri = month - 7;  // months after Tishri of year y
    // Any 19 consecutive years hold 235 months; the rest is at most 19 years.
    y += 19 * (after_tishri / 235);
    after_tishri %= 235;
    while (after_tishri >= months_in_year(leap_year(y))) {
        after_tishri -= months_in_year(leap_year(y));
        ++y;
    }
    const std::int32_t before_nisan = months_in_year(leap_year(y)) - 6;  // Tishri to Adar (II)
    if (after_tishri < before_nisan) return {7 + after_tishri, y};
    return {after_tishri - before_nisan + 1, y};
}

// The mean year of the 19-year cycle, 235 months of 765433 parts, against
// days of 25920 parts: 179876755 / 492480 days, a little over 365.2468.
constexpr std::int64_t cycle_parts = std::int64_t{235} * 765433;
constexpr std::int64_t cycle_day_parts = std::int64_t{19} * 25920;

}  // namespace

bool hebrew_leap_year(std::int16_t year) { return leap_year(year); }

std::int16_t last_month_of_hebrew_year(std::int16_t year) {
    return static_cast<std::int16_t>(months_in_year(leap_year(year)));
}

// y - 1 is taken in 16 bits, so year -32768 stands for 32768, the year after
// the largest: that keeps the length of year 32767 right.
std::int32_t hebrew_calendar_elapsed_days(std::int16_t y) {
    return new_year_day(static_cast<std::int16_t>(y - 1) + 1);
}

std::int32_t days_in_hebrew_year(std::int16_t year) {
    return hebrew_calendar_elapsed_days(static_cast<std::int16_t>(year + 1)) -
           hebrew_calendar_elapsed_days(year);
}

namespace {

// Month 13 of a common year is the table's 29-day month that follows Adar:
// it starts on 1 Nisan, and the months after it count on from its end, so
// month 14 of a common year starts 29 days after 1 Nisan (on 30 Nisan),
// just as month 14 of a leap year starts where Adar II ends. A month past 13
// of a common year is therefore the month before it, counted on, plus 29 days.
constexpr std::int32_t common_month_13_length = 29;

constexpr bool after_common_month_13(std::int16_t month, std::int16_t year) {
    return month > 13 && !leap_year(year);
}

}  // namespace

// Months 1..13 keep their table length, month 13 of a common year included;
// other month numbers take the length of the month they count on to.
std::int16_t last_day_of_hebrew_month(std::int16_t m, std::int16_t y) {
    if (m >= 1 && m <= 13) return month_length(m, year_facts(y));
    const auto counted = after_common_month_13(m, y) ? static_cast<std::int16_t>(m - 1) : m;
    const month_in_year named = resolve_month(counted, y);
    return month_length(named.month, year_facts(named.year));
}

// 1 Tishri of the year, then the months from Tishri up to this one in the
// year's order, then the day, which is not held to its month's length.
std::int32_t absolute_from_hebrew(date dt) {
    const bool shifted = after_common_month_13(dt.month, dt.year);
    const auto counted = shifted ? static_cast<std::int16_t>(dt.month - 1) : dt.month;
    const month_in_year named = resolve_month(counted, dt.year);
    const hebrew_year yr = year_facts(named.year);
    return yr.first_day + days_before_month(named.month, yr) + dt.day - 1 +
           (shifted ? common_month_13_length : 0);
}

// The year comes from an estimate that never passes the year holding d and a
// short forward search. From the first week of the count on, the estimate
// takes the mean year: 1 Tishri of year y falls between 26 days before and
// five days after (y - 1) mean years, so with a margin of six days the
// estimate lands at most a year early. Earlier days keep the plain estimate
// (d + 1373429) / 366, from which the search does not move. Days after the end of year 32767 cannot
// be written as a date and give its last day, 29 Elul.
date hebrew_from_absolute(std::int32_t d) {
    constexpr hebrew_year last = year_facts(max_year);
    const date last_date{6, 29, max_year};
    if (d >= last.first_day + last.length) return last_date;

    const std::int32_t count = d + hebrew_epoch_offset - 1;  // d in the day count
    auto year = static_cast<std::int16_t>(
        count >= 7 ? (count - 6) * cycle_day_parts / cycle_parts + 1 : (count + 1) / 366);
    while (year < max_year && d >= first_day_of(year + 1)) ++year;

    const hebrew_year yr = year_facts(year);
    // Far below the epoch the distance leaves 32 bits; it wraps as the 16-bit day.
    std::int64_t day = std::int64_t{d} - yr.first_day;
    std::int32_t month = 7;
    while (month != 6 && day >= month_length(month, yr)) {
        day -= month_length(month, yr);
        month = next_month(month, yr);
    }
    return {static_cast<std::int16_t>(month), static_cast<std::int16_t>(day + 1), year};
}

}  // namespace dudav
