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

}  // namespace dudav
