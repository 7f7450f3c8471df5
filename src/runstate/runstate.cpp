#include "runstate/runstate.h"

namespace dudav {

std::int32_t today = 0;
std::tm* local = nullptr;
std::int16_t mo_day = 1;
std::int16_t testing = 0;
std::int32_t line_no = 0;

void runstate_reset() {
    today = 0;
    local = nullptr;
    mo_day = 1;
    testing = 0;
    line_no = 0;
}

}  // namespace dudav
