/*
 * Converts Hebrew dates to and from the absolute day count the calendars share.
 */
#pragma once
#include <cstdint>

#include "date.h"

namespace dudav {

bool hebrew_leap_year(std::int16_t year);
std::int16_t last_month_of_hebrew_year(std::int16_t year);
std::int32_t hebrew_calendar_elapsed_days(std::int16_t y);
// 353 to 355 days, or 383 to 385 in leap years.
std::int32_t days_in_hebrew_year(std::int16_t year);
std::int16_t last_day_of_hebrew_month(std::int16_t m, std::int16_t y);
std::int32_t absolute_from_hebrew(date dt);
date hebrew_from_absolute(std::int32_t d);

}  // namespace dudav
