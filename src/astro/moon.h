#pragma once
#include <cstdint>

namespace dudav {

double moon_phase(double year, std::uint16_t phase, std::uint16_t* eclipse);

}  // namespace dudav
