#pragma once
#include <cstdint>

#include "date.h"

namespace dudav {

inline constexpr std::int16_t julian_month_lengths[12] = {31, 28, 31, 30, 31, 30,
                                                          31, 31, 30, 31, 30, 31};

std::int16_t last_day_of_julian_month(std::int16_t mo, std::int16_t yr);
std::int32_t absolute_from_julian(date dt);
date julian_from_absolute(std::int32_t d);

}  // namespace dudav
