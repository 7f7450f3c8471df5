#pragma once
// One day in every calendar the system knows, with the names of the months.
#include <cstdint>

#include "date.h"

namespace dudav {

inline constexpr const char* gregorian_month_names[12] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Whether a calendar can write the day as a date: the Islamic calendar has
// none before its epoch, and no calendar has one past year 32767.
enum class date_range { before, within, after };

struct named_date {
    date d{};                          // month, day and year in its calendar
    const char* month_name = nullptr;  // null unless range is within
    date_range range = date_range::within;
};

struct day_in_calendars {
    named_date julian;
    named_date hebrew;   // months from Nisan = 1; Adar I and Adar II in a leap year
    named_date islamic;  // the arithmetic calendar
};

// The name of a Gregorian or Julian month 1..12; null for another number.
const char* twelve_month_name(std::int16_t month);
// The name of Hebrew month 1..13 of the given year: month 12 is "Adar" in
// a common year and "Adar I" in a leap year, month 13 "Adar II". Null for
// another number.
const char* hebrew_month_name(std::int16_t month, std::int16_t year);
// The name of Islamic month 1..12; null for another number.
const char* islamic_month_name(std::int16_t month);

// The Gregorian date in the Julian, Hebrew and Islamic calendars.
day_in_calendars day_in_calendars_of(date gregorian);

}  // namespace dudav
