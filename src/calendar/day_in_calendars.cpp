/*
 * A Gregorian date is turned into one absolute day number, and that number is converted separately
 * into the Julian, Hebrew and Islamic calendars. Each result is paired with its month name or
 * marked as out of range, so one calendar can fail while the others still hold valid dates. The
 * name lookups return null for month numbers outside their tables.
 */
#include "calendar/day_in_calendars.h"

#include <cstdint>

#include "calendar/gregoria.h"
#include "calendar/hebrew.h"
#include "calendar/islamic.h"
#include "calendar/julian.h"

namespace dudav {
namespace {

constexpr const char* hebrew_names[13] = {"Nisan",  "Iyyar",  "Sivan",   "Tammuz", "Av",
                                          "Elul",   "Tishri", "Heshvan", "Kislev", "Tevet",
                                          "Shevat", "Adar",   "Adar II"};
constexpr const char* first_adar_of_leap_year = "Adar I";
constexpr std::int16_t adar = 12;

constexpr const char* islamic_names[12] = {
    "Muharram", "Safar",  "Rabi al-Awwal", "Rabi al-Thani", "Jumada al-Ula", "Jumada al-Akhira",
    "Rajab",    "Shaban", "Ramadan",       "Shawwal",       "Dhu al-Qadah",  "Dhu al-Hijjah"};

// The zero date and null name are placeholders, so callers must check the range before using
// either.
constexpr named_date out_of_range(date_range where) { return {date{0, 0, 0}, nullptr, where}; }

}  // namespace

const char* twelve_month_name(std::int16_t month) {
    return month >= 1 && month <= 12 ? gregorian_month_names[month - 1] : nullptr;
}

const char* hebrew_month_name(std::int16_t month, std::int16_t year) {
    // This has to come before the table lookup, whose entry 12 is the common-year name: month 12
    // of 5784 (a leap year) gives "Adar I", of 5785 "Adar".
    if (month == adar && hebrew_leap_year(year)) return first_adar_of_leap_year;
    return month >= 1 && month <= 13 ? hebrew_names[month - 1] : nullptr;
}

const char* islamic_month_name(std::int16_t month) {
    return month >= 1 && month <= 12 ? islamic_names[month - 1] : nullptr;
}

// The conversions from absolute days clamp a day past year 32767 to the last
// day of that year, which is detected by converting back; the Islamic one
// gives month 0 before its epoch.
day_in_calendars day_in_calendars_of(date gregorian) {
    const std::int32_t day = absolute_from_gregorian(gregorian);
    day_in_calendars c;

    const date j = julian_from_absolute(day);
    c.julian = absolute_from_julian(j) == day ? named_date{j, twelve_month_name(j.month)}
                                              : out_of_range(date_range::after);

    const date h = hebrew_from_absolute(day);
    // Hebrew years run about 3760 ahead of Gregorian ones, so this calendar runs out first, near
    // Gregorian year 29000.
    c.hebrew = absolute_from_hebrew(h) == day ? named_date{h, hebrew_month_name(h.month, h.year)}
                                              : out_of_range(date_range::after);

    const date i = islamic_from_absolute(day);
    // Month 0 is tested first so that this record is never converted back or named.
    if (i.month == 0)
        c.islamic = out_of_range(date_range::before);
    else
        c.islamic = absolute_from_islamic(i) == day ? named_date{i, islamic_month_name(i.month)}
                                                    : out_of_range(date_range::after);
    return c;
}

}  // namespace dudav
