#pragma once
#include <cstdint>

namespace dudav {

// One record carries Gregorian, Julian, Islamic and Hebrew dates alike; the
// operation that produced a value tells which calendar it belongs to.
struct dstruct {
    std::int16_t month;
    std::int16_t day;
    std::int16_t year;
};
using date = dstruct;

// The largest year a date record can hold; conversions of days beyond the
// last day of that year give that last day.
inline constexpr std::int16_t max_year = INT16_MAX;
static_assert(max_year == 32767);

}  // namespace dudav
