#pragma once
#include <cstdint>

namespace dudav {

void jd_to_gregorian(double jd, std::int16_t* month, double* day, std::int16_t* year);
double gregorian_to_jd(std::int16_t month, double day, std::int16_t year);
double et_to_ut(std::int16_t year);
// zone_seconds is the platform's `timezone` (seconds west of Greenwich); the
// caller passes it so this module stays free of global state.
void fract_time(double* d, std::int16_t* h, std::int16_t* m, std::int16_t* s,
                std::int32_t zone_seconds);

}  // namespace dudav
