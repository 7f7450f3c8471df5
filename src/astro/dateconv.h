#pragma once
#include <cstdint>

namespace dudav {

void jd_to_gregorian(double jd, std::int16_t* month, double* day, std::int16_t* year);
double gregorian_to_jd(std::int16_t month, double day, std::int16_t year);
// Delta T, the excess of ephemeris (terrestrial) time over universal time,
// in minutes, for the middle of the year.
double et_to_ut(std::int16_t year);
// Splits the fraction of d (universal time) into a clock reading zone_seconds
// west of Greenwich (any offset, not only whole hours); d becomes the whole
// day of that reading, one more or one less when it falls on a neighbouring
// day.  The caller passes the offset so this module stays free of global
// state.
void fract_time(double* d, std::int16_t* h, std::int16_t* m, std::int16_t* s,
                std::int32_t zone_seconds);

}  // namespace dudav
