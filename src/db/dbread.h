#pragma once
#include <cstdint>

namespace dudav {

// Normal mode: 0 when an entry was printed, 1 when none was.
// Statistics mode: the number of dated and bad lines.
std::int32_t db_read(const char* fname);

}  // namespace dudav
