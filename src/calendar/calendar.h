#pragma once
#include <cstdint>

namespace dudav {

// The n-th weekday k of Gregorian month mo of year yr (n < 0 counts from the end).
std::int32_t nth_kday(std::int16_t n, std::int16_t k, std::int16_t mo, std::int16_t yr);

}  // namespace dudav
