#pragma once
#include <cstdint>

namespace dudav {

std::int32_t easter(std::int16_t yr);
std::int32_t nicaean_rule_easter(std::int16_t yr);
// Stores the days of Gregorian year yr that are Julian December 25 through
// dts[0] (and dts[1]) in increasing order; returns how many there are.
std::int16_t eastern_orthodox_christmas(std::int16_t yr, std::int32_t* dts[2]);

}  // namespace dudav
