#pragma once
#include <cstdint>

namespace dudav {

// Number of the database line being read; 0 before the first line of a run.
extern std::int32_t line_no;

// Normal mode: 0 when an entry was printed, 1 when none was.
// Statistics mode: the number of dated and bad lines.
std::int32_t db_read(const char* fname);

}  // namespace dudav
