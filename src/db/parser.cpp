// Date expressions, second step: the evaluator of the module parser, which
// reads the tokens of an expression and computes the day it names.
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
#include "parser_internal.h"
#include "runstate/error.h"
#include "runstate/runstate.h"

namespace dudav {

namespace {

// Months, days, years and offsets are 16-bit and days 32-bit quantities that
// wrap around; they are computed wider and narrowed here (a modular
// conversion, never a signed overflow).
constexpr std::int16_t to16(std::int64_t v) { return static_cast<std::int16_t>(v); }
constexpr std::int32_t to32(std::int64_t v) { return static_cast<std::int32_t>(v); }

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

// The bounds of the reporting year, and the reported day one year earlier
// and later: where an offset that left the year is evaluated again.
struct reporting_year {
    std::int16_t year = 0, month = 0, day = 0;  // the reported day
    std::int32_t first_day = 0, last_day = 0;
    std::int32_t same_day_before = 0, same_day_after = 0;
};

reporting_year reporting_year_of(const std::tm& tm) {
    reporting_year r;
    r.year = to16(static_cast<std::int64_t>(tm.tm_year) + 1900);
    r.month = to16(static_cast<std::int64_t>(tm.tm_mon) + 1);
    r.day = to16(tm.tm_mday);
    r.first_day = absolute_from_gregorian(date{1, 1, r.year});
    r.last_day = absolute_from_gregorian(date{12, 31, r.year});
    r.same_day_before = absolute_from_gregorian(date{r.month, r.day, to16(static_cast<std::int32_t>(r.year) - 1)});
    r.same_day_after = absolute_from_gregorian(date{r.month, r.day, to16(static_cast<std::int32_t>(r.year) + 1)});
    return r;
}

// ------------------------------------------------------------ evaluation memo
//
// Every line of a run is evaluated against the same base day (or one of the
// two days a year away from it), so the conversions that depend on the base
// day alone are the same for every line: the year that holds it in each
// calendar, the first day of each month of that year, and Easter. They are
// remembered per base day and looked up again while the base day stays the
// same; a new base day (a new `today`) simply finds no entry and computes
// its own. Each absolute day is the start of its month plus the day of the
// month, in every calendar and for any day value, which is what lets one
// remembered number per month stand for every day in it.

constexpr int memo_calendars = 4;
constexpr int memo_months = 14;  // 1..13; month values outside are not remembered
constexpr int memo_slots = 3;    // the base day and the same day a year before and after

struct base_day_memo {
    bool used = false;
    std::int32_t base_date = 0;
    bool has_year[memo_calendars] = {};
    std::int16_t year[memo_calendars] = {};
    std::uint16_t has_month[memo_calendars] = {};  // bit m: month_start[c][m] is known
    std::int32_t month_start[memo_calendars][memo_months] = {};  // day 0 of the month
    bool has_easter = false;
    std::int32_t easter_day = 0;
};

struct evaluation_memo {
    base_day_memo slot[memo_slots];
    int last_hit = 0;  // nearly every line asks for the same slot as the line before
    int next_victim = 0;
    bool has_year_bounds = false;
    reporting_year year_bounds;
};

evaluation_memo memo;

base_day_memo& memo_slot_for(std::int32_t base_date);

inline base_day_memo& memo_for(std::int32_t base_date) {
    base_day_memo& last = memo.slot[memo.last_hit];
    if (last.used && last.base_date == base_date) return last;
    return memo_slot_for(base_date);
}

base_day_memo& memo_slot_for(std::int32_t base_date) {
    for (int i = 0; i < memo_slots; ++i) {
        if (memo.slot[i].used && memo.slot[i].base_date == base_date) {
            memo.last_hit = i;
            return memo.slot[i];
        }
    }
    memo.last_hit = memo.next_victim;
    base_day_memo& m = memo.slot[memo.next_victim];
    memo.next_victim = (memo.next_victim + 1) % memo_slots;
    m = base_day_memo{};
    m.used = true;
    m.base_date = base_date;
    return m;
}

std::int32_t remembered_easter(std::int32_t base_date) {
    base_day_memo& m = memo_for(base_date);
    if (!m.has_easter) {
        m.easter_day = easter(gregorian_from_absolute(base_date).year);
        m.has_easter = true;
    }
    return m.easter_day;
}

// Unsigned, so that the sum wraps exactly like the conversion's own.
std::int32_t day_of_month_start(std::int32_t start, std::int16_t day) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                     static_cast<std::uint32_t>(std::int32_t{day}));
}

// remembered_day when the month's first day is not remembered yet (or the
// month lies outside the months remembered).
std::int32_t remember_day(base_day_memo& m, cal_type calendar, std::int32_t base_date,
                          std::int16_t month, std::int16_t day) {
    const int c = static_cast<int>(calendar);
    if (!m.has_year[c]) {
        m.year[c] = year_in_calendar(calendar, base_date);
        m.has_year[c] = true;
    }
    if (month < 1 || month >= memo_months)
        return absolute_in_calendar(calendar, date{month, day, m.year[c]});
    m.month_start[c][month] = absolute_in_calendar(calendar, date{month, 0, m.year[c]});
    m.has_month[c] = static_cast<std::uint16_t>(m.has_month[c] | 1u << month);
    return day_of_month_start(m.month_start[c][month], day);
}

inline std::int32_t remembered_day(cal_type calendar, std::int32_t base_date, std::int16_t month,
                                   std::int16_t day) {
    base_day_memo& m = memo_for(base_date);
    const int c = static_cast<int>(calendar);
    if (month >= 1 && month < memo_months && ((m.has_month[c] >> month) & 1u) != 0)
        return day_of_month_start(m.month_start[c][month], day);
    return remember_day(m, calendar, base_date, month, day);
}

const reporting_year& remembered_reporting_year() {
    const std::tm& tm = reported_day();
    const reporting_year& y = memo.year_bounds;
    if (!memo.has_year_bounds || y.year != to16(static_cast<std::int64_t>(tm.tm_year) + 1900) ||
        y.month != to16(static_cast<std::int64_t>(tm.tm_mon) + 1) || y.day != to16(tm.tm_mday)) {
        memo.year_bounds = reporting_year_of(tm);
        memo.has_year_bounds = true;
    }
    return memo.year_bounds;
}

// What an expression says, once it has been read.
struct expression {
    cal_type calendar = GREGORIAN;
    std::int16_t wkday = -1;
    bool want_easter = false;
    bool fast_day = false;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int16_t addition = 0;
};

// The day an expression names in the reporting year. The day is computed in
// 32-bit arithmetic that wraps, as the day scale does; the sums are formed in
// 64 bits so that no input can overflow.
std::int32_t evaluate(const expression& e) {
    // Most lines name a plain month and day: no rule, no offset, no retry.
    if (!e.want_easter && !e.fast_day && e.wkday == -1 && e.addition == 0)
        return remembered_day(e.calendar, today, e.month, e.day);
    // Read before anything is stored: the caller's abs_date may point at today.
    std::int32_t base_date = today;
    bool adjusted = false;
    std::int32_t d = 0;
    for (;;) {
        d = e.want_easter ? remembered_easter(base_date)
                          : remembered_day(e.calendar, base_date, e.month, e.day);

        // A fast that falls on the Sabbath is kept on the Sunday after it.
        if (e.fast_day && to32(static_cast<std::int64_t>(d) - 6) % 7 == 0)
            d = to32(static_cast<std::int64_t>(d) + 1);

        d = to32(static_cast<std::int64_t>(d) + e.addition);

        // The latest day with weekday wkday on or before d; the remainder
        // truncates toward zero, so below day wkday it is not a true weekday.
        if (e.wkday != -1) {
            const std::int32_t rem = to32(static_cast<std::int64_t>(d) - e.wkday) % 7;
            d = to32(static_cast<std::int64_t>(d) - rem);
        }

        // An offset may carry the day out of the reporting year; then the
        // occurrence based on the same day one year earlier or later is the
        // one that may land inside it.  Only one such retry is made.
        if (e.addition == 0 || adjusted) break;
        const reporting_year& year = remembered_reporting_year();
        if (d > year.last_day) {
            base_date = year.same_day_before;
        } else if (d < year.first_day) {
            base_date = year.same_day_after;
        } else {
            break;
        }
        adjusted = true;
    }
    return d;
}

// The letter before a date: Easter, a calendar, or a weekday rule (Sunday is
// 0). False for a letter that is none of them.
bool take_prefix(char letter, expression& e) {
    switch (letter) {
    case 'E': e.want_easter = true; return true;
    case 'G': e.calendar = GREGORIAN; return true;
    case 'H': e.calendar = HEBREW; return true;
    case 'I': e.calendar = ISLAMIC; return true;
    case 'J': e.calendar = JULIAN; return true;
    case 'U': e.wkday = 0; return true;
    case 'M': e.wkday = 1; return true;
    case 'T': e.wkday = 2; return true;
    case 'W': e.wkday = 3; return true;
    case 'R': e.wkday = 4; return true;
    case 'F': e.wkday = 5; return true;
    case 'S': e.wkday = 6; return true;
    default: return false;
    }
}

}  // namespace

std::int16_t parse_date(const char* buf, std::int32_t* abs_date, std::int16_t* yr) {
    *yr = 0;
    expression e;
    bool star_found = false;
    bool bc = false;
    tok_type token_type = EOT;

    gettok(buf, &token_type);

    // One letter prefix at most (H followed by F counts as one).
    if (token_type == LETTER) {
        if (!take_prefix(token[0], e)) error("Unknown letter modifier = '%c'", token[0]);
        token_type = next_token();

        if (e.wkday != -1) {
            if (token_type == LPAREN)
                token_type = next_token();
            else
                error("( expected, scanning '%s'", token);
        } else if (e.calendar == HEBREW && token_type == LETTER) {
            if (token[0] == 'F') {
                e.fast_day = true;
                token_type = next_token();
            } else {
                error("F or date expected, scanning '%s'", token);
            }
        }
    }

    if (!e.want_easter) {
        star_found = token_type == STAR;
        if (token_type != STAR && token_type != NUMBER) {
            if (token_type == EOT) return 0;
            if (token_type == POUND) return 2;
            error("Unknown token = '%s'; parsing '%s'", token, tb_start);
            return -1;
        }

        if (star_found) {
            const std::tm& day = reported_day();
            e.month = to16(static_cast<std::int64_t>(day.tm_mon) + 1);
            e.day = to16(day.tm_mday);
            token_type = next_token();
        } else {
            e.day = mo_day;
            e.month = token_value;
            token_type = next_token();
            if (token_type == SLASH) {
                token_type = next_token();
                if (token_type != NUMBER) error("Day number expected, encountered '%s'", token);
                e.day = token_type == NUMBER ? token_value : std::int16_t{0};
                token_type = next_token();
                if (token_type == SLASH) {
                    token_type = next_token();
                    if (token_type == MINUS) {
                        bc = true;
                        token_type = next_token();
                    }
                    if (token_type != NUMBER) error("Year number expected, encountered '%s'", token);
                    const std::int16_t year = token_type == NUMBER ? token_value : std::int16_t{0};
                    *yr = bc ? to16(-static_cast<std::int32_t>(year)) : year;
                    token_type = next_token();
                }
            }
        }

        if (token_type == RPAREN) {
            if (e.wkday == -1) error("Invalid occurance of )");
            token_type = next_token();
            if (token_type != EOT) error("Extra information = '%s'", token);
        }

        if (star_found && token_type != EOT) error("Extra information = '%s'", token);
    }

    if (token_type == PLUS || token_type == MINUS) {
        const bool negative = token_type == MINUS;
        token_type = next_token();
        if (token_type == NUMBER) {
            e.addition = negative ? to16(-static_cast<std::int32_t>(token_value)) : token_value;
            token_type = next_token();
        } else {
            error("Number expected, encountered '%s'", token);
        }
    }

    if (token_type != EOT) error("Extra information = '%s'", token);

    *abs_date = evaluate(e);
    return 1;
}

void parser_reset() {
    memo = evaluation_memo{};
    tb = nullptr;
    tb_start = nullptr;
    token[0] = '\0';
    token_value = 0;
}

}  // namespace dudav
