#pragma once
#include <cstdint>

namespace dudav {

double sol_equi(std::int16_t which, std::int16_t year);

}  // namespace dudav
