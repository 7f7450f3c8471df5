#pragma once
#include <cstdint>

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

// Forget the scan state, as at program start.
void parser_reset();

}  // namespace dudav
