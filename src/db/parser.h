#pragma once
#include <cstdint>

#include "calendar/date.h"

namespace dudav {

enum tok_type {
    EOT = 0,
    UNKNOWN = 1,
    NUMBER = 2,
    SLASH = 3,
    POUND = 4,
    LETTER = 5,
    LPAREN = 6,
    RPAREN = 7,
    PLUS = 8,
    MINUS = 9,
    STAR = 10,
};

enum cal_type { GREGORIAN = 0, HEBREW = 1, ISLAMIC = 2, JULIAN = 3 };

// Scan state of the one expression being tokenized.
extern const char* tb;
extern const char* tb_start;
inline constexpr int token_size = 81;
extern char token[token_size];

void gettok(const char* buffer, tok_type* type);
std::int16_t parse_date(const char* buf, std::int32_t* abs_date, std::int16_t* yr);

// The other form the date option takes: an ISO 8601 calendar date,
// YYYY-MM-DD, exactly ten characters. 0 when buf is not written that way
// (it is then an expression for parse_date); 1 with the Gregorian date
// stored through gregorian; -1 when its month or day does not exist, which
// is reported through error. Year 0 is stored as it is: the range of the
// days a run can report is the caller's to check.
std::int16_t parse_iso_date(const char* buf, date* gregorian);

// Forget the scan state, as at program start.
void parser_reset();

}  // namespace dudav
