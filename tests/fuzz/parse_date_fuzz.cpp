// The date-expression evaluator on any expression, for any reported day.
//
// Input: today (4 bytes), mo_day (2), the reported day's year, month and day
// of the month as the clock would leave them in local (2 bytes each), then
// the expression. None of the numbers need agree with each other: the
// evaluator has to cope with whatever it is handed, day 0 included. The
// fast and the plain evaluator must agree.
#include <ctime>
#include <string>

#include "db/parser.h"
#include "db/zozodud.h"
#include "fuzz_support.h"
#include "runstate/error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::discard_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::reset_program();
    fuzz::byte_reader in(data, size);
    const auto day = static_cast<std::int32_t>(in.u32());
    const auto month_day = static_cast<std::int16_t>(in.u16());
    std::tm clock{};
    clock.tm_year = static_cast<std::int16_t>(in.u16());
    clock.tm_mon = static_cast<std::int16_t>(in.u16());
    clock.tm_mday = static_cast<std::int16_t>(in.u16());
    // The expression is a C string: it ends at the first zero byte.
    const std::string expression(reinterpret_cast<const char*>(in.rest()), in.rest_size());

    dudav::mo_day = month_day;
    dudav::local = &clock;
    // An evaluation with nothing remembered and one right after it, which
    // finds the conversions the first remembered, agree on the result, the
    // day, the year and the number of diagnostics.
    struct outcome {
        std::int16_t type = 99, yr = -7;
        std::int32_t when = -7;
        std::int16_t errors = 0;
        bool operator==(const outcome&) const = default;
    };
    outcome seen[2];
    for (bool fresh : {true, false}) {
        if (fresh) {
            fuzz::reset_program();
        } else {
            // Everything but the evaluator's memory starts again.
            dudav::error_reset();
            dudav::on_too_many_errors = fuzz::throw_too_many_errors;
            dudav::line_no = 0;
        }
        dudav::mo_day = month_day;
        dudav::local = &clock;
        dudav::today = day;
        outcome& o = seen[fresh ? 0 : 1];
        try {
            o.type = dudav::parse_date(expression.c_str(), &o.when, &o.yr);
            if (o.type != -1 && o.type != 0 && o.type != 1 && o.type != 2) __builtin_trap();
            // Only a dated line computes a day; the others leave it alone.
            if (o.type != 1 && o.when != -7) __builtin_trap();
            o.errors = dudav::n_errors;
            // Re-entry with the day itself as the target, as the driver does
            // for the date option: the base must be read before it is stored.
            std::int16_t yr = 0;
            dudav::parse_date(expression.c_str(), &dudav::today, &yr);
        } catch (const fuzz::too_many_errors&) {
            o.errors = -1;
        }
    }
    if (!(seen[0] == seen[1])) __builtin_trap();
    dudav::local = nullptr;
    return 0;
}
