/*
 * Converts Julian dates to and from absolute days.
 */
#pragma once
#include <cstdint>

#include "date.h"

namespace dudav {

std::int16_t last_day_of_julian_month(std::int16_t mo, std::int16_t yr);
// Month 13 counts as the next year's January.
std::int32_t absolute_from_julian(date dt);
date julian_from_absolute(std::int32_t d);

}  // namespace dudav
