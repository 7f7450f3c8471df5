#pragma once
#include <cstdint>

namespace dudav {

// Instant (Julian Day, ephemeris time) of the start of a season of a year:
// which 0 March equinox, 1 June solstice, 2 September equinox, 3 December
// solstice.  Any other value is taken modulo 4 (-1 is the December solstice,
// 4 the March equinox of the same year).
double sol_equi(std::int16_t which, std::int16_t year);

// The polynomial first guess that sol_equi starts from (same arguments).
double sol_equi_estimate(std::int16_t which, std::int16_t year);

}  // namespace dudav
