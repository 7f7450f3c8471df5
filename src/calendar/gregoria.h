#pragma once
#include <cstdint>

#include "date.h"

namespace dudav {

// Days per month in a common year, January first.
inline constexpr std::int16_t gregorian_month_lengths[12] = {31, 28, 31, 30, 31, 30,
                                                             31, 31, 30, 31, 30, 31};

std::int16_t last_day_of_gregorian_month(std::int16_t month, std::int16_t year);
std::int32_t absolute_from_gregorian(date dt);
date gregorian_from_absolute(std::int32_t d);
std::int32_t kday_on_or_before(std::int32_t d, std::int16_t k);

}  // namespace dudav
