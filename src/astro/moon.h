#pragma once
#include <cstdint>

namespace dudav {

// Instant (Julian Day, ephemeris time) of the phase nearest to the fractional
// year: phase 0 new moon, 1 first quarter, 2 full moon, 3 last quarter; a
// phase above 3 is taken modulo 4.  eclipse is set on every call: 0 none,
// 1 a lunar eclipse for certain, 2 possible (only a full moon gives 1 or 2).
double moon_phase(double year, std::uint16_t phase, std::uint16_t* eclipse);

}  // namespace dudav
