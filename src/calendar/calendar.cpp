#include "calendar/calendar.h"

#include <cstdint>

#include "calendar/gregoria.h"

namespace dudav {

// Counting from the start, the first weekday k is the one on or before the
// 7th; counting from the end, the last one is on or before the month's last
// day; further ones lie whole weeks away. The week offset keeps its 16-bit
// form. n = 0 continues the count from the start one step back: the weekday
// k just before the first one, that is the last of the previous month.
std::int32_t nth_kday(std::int16_t n, std::int16_t k, std::int16_t mo, std::int16_t yr) {
    if (n < 0) {
        const date last{mo, last_day_of_gregorian_month(mo, yr), yr};
        return kday_on_or_before(absolute_from_gregorian(last), k) +
               static_cast<std::int16_t>(7 * (n + 1));
    }
    return kday_on_or_before(absolute_from_gregorian({mo, 7, yr}), k) +
           static_cast<std::int16_t>(7 * (n - 1));
}

}  // namespace dudav
