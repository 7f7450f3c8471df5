// Date expressions of the database lines: the tokenizer and the evaluator.
//
// An expression names a day of the year (a Gregorian, Julian, Hebrew or
// Islamic month and day, a weekday on or before such a date, a day relative
// to Easter, or the reported day itself, each with an optional offset), and
// is always evaluated in the calendar year of the day being reported.

#include "db/parser.h"

#include <cstdint>

#include "calendar/date.h"
#include "calendar/gregoria.h"
#include "calendar/hebrew.h"
#include "calendar/holidays.h"
#include "calendar/islamic.h"
#include "calendar/julian.h"
#include "dudav/dudav.h"
#include "dudav/error.h"

namespace dudav {

const char* tb = nullptr;
const char* tb_start = nullptr;
char token[token_size] = "";

namespace {

// Value of the last NUMBER token.  It is taken from the whole digit run, not
// from the (possibly truncated) text in `token`: the digits are accumulated
// modulo 2^16 and the result read as a signed 16-bit number, which is what a
// 16-bit decimal conversion of the run yields ("65535" is -1, "65536" is 0).
std::int16_t token_value = 0;

// Months, days, years and offsets are 16-bit and days 32-bit quantities that
// wrap around; they are computed wider and narrowed here (a modular
// conversion, never a signed overflow).
constexpr std::int16_t to16(std::int64_t v) { return static_cast<std::int16_t>(v); }
constexpr std::int32_t to32(std::int64_t v) { return static_cast<std::int32_t>(v); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Only 7-bit ASCII letters count; the C library's toupper would make the
// answer depend on the locale and on the signedness of char.
char upper_letter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c;
    return 0;
}

}  // namespace

void gettok(const char* buffer, tok_type* type) {
    if (buffer != nullptr) {
        tb = buffer;
        tb_start = buffer;
    }
    DUDAV_CHECK(tb != NULL, "parser");

    while (*tb == ' ') ++tb;

    token[0] = '\0';
    tok_type kind = UNKNOWN;
    std::size_t length = 0;
    const char c = *tb;

    if (is_digit(c)) {
        kind = NUMBER;
        // A database line limits an expression to 80 characters, but one typed
        // on the command line has no bound.  A longer digit run is consumed
        // whole (it is one number) while only its first 80 digits are kept as
        // the token's text; the value still comes from every digit.
        std::uint16_t value = 0;
        while (is_digit(tb[length])) {
            value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(tb[length] - '0'));
            if (length < token_size - 1) token[length] = tb[length];
            ++length;
        }
        token[length < token_size - 1 ? length : token_size - 1] = '\0';
        token_value = static_cast<std::int16_t>(value);
    } else if (const char letter = upper_letter(c); letter != 0) {
        kind = LETTER;
        token[0] = letter;
        token[1] = '\0';
        length = 1;
    } else if (c == '/' || c == '(' || c == ')') {
        kind = c == '/' ? SLASH : c == '(' ? LPAREN : RPAREN;
        token[0] = c;
        token[1] = '\0';
        length = 1;
    } else if (c == '\0') {
        kind = EOT;  // stays on the terminator, so every later call sees it too
    } else if (c == '#' || c == '+' || c == '-' || c == '*') {
        kind = c == '#' ? POUND : c == '+' ? PLUS : c == '-' ? MINUS : STAR;
        token[0] = c;
        token[1] = '\0';
        length = 1;
    } else {
        // Not consumed: the caller decides what follows, and a further call
        // meets (and reports) the same character again.
        error("Unknown character = '%c'; parsing '%s'", c, tb_start);
    }

    tb += length;
    *type = kind;
}

void parser_reset() {
    tb = nullptr;
    tb_start = nullptr;
    token[0] = '\0';
    token_value = 0;
}

namespace {

// The year, in the given calendar, that contains absolute day d.
std::int16_t year_in_calendar(cal_type calendar, std::int32_t d) {
    switch (calendar) {
    case HEBREW: return hebrew_from_absolute(d).year;
    case ISLAMIC: return islamic_from_absolute(d).year;
    case JULIAN: return julian_from_absolute(d).year;
    case GREGORIAN: break;
    }
    return gregorian_from_absolute(d).year;
}

std::int32_t absolute_in_calendar(cal_type calendar, date temp) {
    switch (calendar) {
    case HEBREW: return absolute_from_hebrew(temp);
    case ISLAMIC: return absolute_from_islamic(temp);
    case JULIAN: return absolute_from_julian(temp);
    case GREGORIAN: break;
    }
    return absolute_from_gregorian(temp);
}

const std::tm& reported_day() {
    DUDAV_CHECK(local != NULL, "parser");
    return *local;
}

}  // namespace

std::int16_t parse_date(const char* buf, std::int32_t* abs_date, std::int16_t* yr) {
    cal_type calendar = GREGORIAN;
    std::int16_t wkday = -1;
    bool want_easter = false;
    bool fast_day = false;
    bool star_found = false;
    struct {
        std::int16_t month = 0;
        std::int16_t day = 0;
    } db_date;
    bool bc = false;
    std::int16_t addition = 0;
    // Read before anything is stored: abs_date may point at today.
    std::int32_t base_date = today;
    bool adjusted = false;
    tok_type token_type = EOT;

    *yr = 0;
    gettok(buf, &token_type);

    // One letter prefix at most (H followed by F counts as one).
    if (token_type == LETTER) {
        switch (token[0]) {
        case 'E': want_easter = true; break;
        case 'G': calendar = GREGORIAN; break;
        case 'H': calendar = HEBREW; break;
        case 'I': calendar = ISLAMIC; break;
        case 'J': calendar = JULIAN; break;
        case 'U': wkday = 0; break;
        case 'M': wkday = 1; break;
        case 'T': wkday = 2; break;
        case 'W': wkday = 3; break;
        case 'R': wkday = 4; break;
        case 'F': wkday = 5; break;
        case 'S': wkday = 6; break;
        default: error("Unknown letter modifier = '%c'", token[0]); break;
        }
        gettok(nullptr, &token_type);

        if (wkday != -1) {
            if (token_type == LPAREN)
                gettok(nullptr, &token_type);
            else
                error("( expected, scanning '%s'", token);
        } else if (calendar == HEBREW && token_type == LETTER) {
            if (token[0] == 'F') {
                fast_day = true;
                gettok(nullptr, &token_type);
            } else {
                error("F or date expected, scanning '%s'", token);
            }
        }
    }

    if (!want_easter) {
        star_found = token_type == STAR;
        if (token_type != STAR && token_type != NUMBER) {
            if (token_type == EOT) return 0;
            if (token_type == POUND) return 2;
            error("Unknown token = '%s'; parsing '%s'", token, tb_start);
            return -1;
        }

        if (star_found) {
            const std::tm& day = reported_day();
            db_date.month = to16(static_cast<std::int64_t>(day.tm_mon) + 1);
            db_date.day = to16(day.tm_mday);
            gettok(nullptr, &token_type);
        } else {
            db_date.day = mo_day;
            db_date.month = token_value;
            gettok(nullptr, &token_type);
            if (token_type == SLASH) {
                gettok(nullptr, &token_type);
                if (token_type != NUMBER) error("Day number expected, encountered '%s'", token);
                db_date.day = token_type == NUMBER ? token_value : std::int16_t{0};
                gettok(nullptr, &token_type);
                if (token_type == SLASH) {
                    gettok(nullptr, &token_type);
                    if (token_type == MINUS) {
                        bc = true;
                        gettok(nullptr, &token_type);
                    }
                    if (token_type != NUMBER) error("Year number expected, encountered '%s'", token);
                    const std::int16_t year = token_type == NUMBER ? token_value : std::int16_t{0};
                    *yr = bc ? to16(-static_cast<std::int32_t>(year)) : year;
                    gettok(nullptr, &token_type);
                }
            }
        }

        if (token_type == RPAREN) {
            if (wkday == -1) error("Invalid occurance of )");
            gettok(nullptr, &token_type);
            if (token_type != EOT) error("Extra information = '%s'", token);
        }

        if (star_found && token_type != EOT) error("Extra information = '%s'", token);
    }

    if (token_type == PLUS || token_type == MINUS) {
        const bool negative = token_type == MINUS;
        gettok(nullptr, &token_type);
        if (token_type == NUMBER) {
            addition = negative ? to16(-static_cast<std::int32_t>(token_value)) : token_value;
            gettok(nullptr, &token_type);
        } else {
            error("Number expected, encountered '%s'", token);
        }
    }

    if (token_type != EOT) error("Extra information = '%s'", token);

    // The day is computed in 32-bit arithmetic that wraps, as the day scale
    // does; the sums are formed in 64 bits so that no input can overflow.
    std::int32_t d = 0;
    for (;;) {
        if (want_easter) {
            d = easter(gregorian_from_absolute(base_date).year);
        } else {
            const date temp{db_date.month, db_date.day, year_in_calendar(calendar, base_date)};
            d = absolute_in_calendar(calendar, temp);
        }

        // A fast that falls on the Sabbath is kept on the Sunday after it.
        if (fast_day && to32(static_cast<std::int64_t>(d) - 6) % 7 == 0) d = to32(static_cast<std::int64_t>(d) + 1);

        d = to32(static_cast<std::int64_t>(d) + addition);

        // The latest day with weekday wkday on or before d; the remainder
        // truncates toward zero, so below day wkday it is not a true weekday.
        if (wkday != -1) {
            const std::int32_t rem = to32(static_cast<std::int64_t>(d) - wkday) % 7;
            d = to32(static_cast<std::int64_t>(d) - rem);
        }

        // An offset may carry the day out of the reporting year; then the
        // occurrence based on the same day one year earlier or later is the
        // one that may land inside it.  Only one such retry is made.
        if (addition == 0 || adjusted) break;
        const std::tm& day = reported_day();
        const std::int16_t y = to16(static_cast<std::int64_t>(day.tm_year) + 1900);
        const std::int16_t mon = to16(static_cast<std::int64_t>(day.tm_mon) + 1);
        const std::int16_t mday = to16(day.tm_mday);
        if (d > absolute_from_gregorian(date{12, 31, y})) {
            base_date = absolute_from_gregorian(date{mon, mday, to16(static_cast<std::int32_t>(y) - 1)});
        } else if (d < absolute_from_gregorian(date{1, 1, y})) {
            base_date = absolute_from_gregorian(date{mon, mday, to16(static_cast<std::int32_t>(y) + 1)});
        } else {
            break;
        }
        adjusted = true;
    }

    *abs_date = d;
    return 1;
}

}  // namespace dudav
