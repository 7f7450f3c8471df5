#include "calendar/holidays.h"

#include <cstdint>
#include <initializer_list>

#include "calendar/gregoria.h"
#include "calendar/julian.h"

namespace dudav {

// The Gregorian computus. h is the paschal full moon in days after March 21,
// found from the year's place a in the 19-year lunar cycle and corrected for
// the leap days the century rule drops (b - b / 4) and for the drift of the
// lunar cycle against the moon (g); l counts on from it to the Sunday; m moves
// back by a week the rare years that would otherwise pass April 25. p is laid
// out so that p / 31 is the month and p mod 31 + 1 the day: 114 = 3 * 31 + 21
// puts h = l = 0 on March 22.
std::int32_t easter(std::int16_t yr) {
    const std::int32_t year = yr;
    const std::int32_t a = year % 19;
    const std::int32_t b = year / 100;
    const std::int32_t f = (b + 8) / 25;
    const std::int32_t g = (b - f + 1) / 3;
    const std::int32_t h = (19 * a + b - b / 4 - g + 15) % 30;
    const std::int32_t c = year % 100;
    const std::int32_t l = (32 + 2 * (b % 4) + 2 * (c / 4) - h - c % 4) % 7;
    const std::int32_t m = (a + 11 * h + 22 * l) / 451;
    const std::int32_t p = h + l - 7 * m + 114;
    const auto month = static_cast<std::int16_t>(p / 31);
    const auto day = static_cast<std::int16_t>(p % 31 + 1);
    return absolute_from_gregorian({month, day, yr});
}

// The paschal full moon lies `shifted_epact` days before Julian April 19;
// Easter is the first Sunday strictly after it.
std::int32_t nicaean_rule_easter(std::int16_t yr) {
    const auto shifted_epact = static_cast<std::int16_t>((14 + 11 * (yr % 19)) % 30);
    const std::int32_t paschal_moon = absolute_from_julian({4, 19, yr}) - shifted_epact;
    return kday_on_or_before(paschal_moon + 7, 0);
}

// A Gregorian year holds the Christmas of the Julian year its January 1 falls
// in or that of the next one. Neither, when a Julian leap day the Gregorian
// year lacks carries Christmas over the whole year: Julian December 25, 1099
// is December 31, 1099, and the next is January 1, 1101.
std::int16_t eastern_orthodox_christmas(std::int16_t yr, std::int32_t* dts[2]) {
    const std::int32_t jan1 = absolute_from_gregorian({1, 1, yr});
    const std::int32_t dec31 = absolute_from_gregorian({12, 31, yr});
    const std::int16_t y = julian_from_absolute(jan1).year;
    const std::int32_t c1 = absolute_from_julian({12, 25, y});
    const std::int32_t c2 = absolute_from_julian({12, 25, static_cast<std::int16_t>(y + 1)});
    std::int16_t found = 0;
    for (const std::int32_t christmas : {c1, c2}) {
        if (jan1 <= christmas && christmas <= dec31) *dts[found++] = christmas;
    }
    return found;
}

}  // namespace dudav
