/*
 * Checks the Easter and Orthodox Christmas calculations, which yield absolute day numbers, in two
 * ways: single years against known numbers, and long runs of years against calendar rules or a
 * direct search. The expected numbers are tied back to month, day and year through the Gregorian
 * and Julian conversions, so a mistake in those can fail these tests too. A small wrapper turns
 * the Christmas function's count and output pointers into one value to compare.
 */
#include "calendar/holidays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calendar/gregoria.h"
#include "calendar/julian.h"

namespace dudav {
namespace {

std::int32_t gregorian(std::int16_t month, std::int16_t day, std::int16_t year) {
    return absolute_from_gregorian({month, day, year});
}

TEST(Easter, KnownYears) {
    struct {
        std::int16_t year;
        std::int32_t abs;
    } const table[] = {
        {1992, 727307},                  // April 19
        {2024, 738976},                  // March 31
        {2000, 730233},                  // April 23
        {1818, 663726},                  // March 22, the earliest
        {2038, 744114},                  // April 25, the latest
        {1954, gregorian(4, 18, 1954)},  // m = 1
        {1981, gregorian(4, 19, 1981)},  // m = 1
        {2025, gregorian(4, 20, 2025)},
        {1583, gregorian(4, 10, 1583)},
    };
    for (const auto& t : table) EXPECT_EQ(easter(t.year), t.abs) << t.year;
    EXPECT_EQ(gregorian(4, 19, 1992), 727307);
    EXPECT_EQ(gregorian(3, 22, 1818), 663726);
    EXPECT_EQ(gregorian(4, 25, 2038), 744114);
}

// From the first Gregorian Easter to the largest year.
TEST(Easter, AlwaysASundayFromMarch22ToApril25) {
    // The loop ends when the 16-bit year steps past 32767 and turns negative; a condition of y <=
    // 32767 would hold for every value and never stop it.
    for (std::int16_t y = 1583; y > 0; ++y) {
        const std::int32_t d = easter(y);
        // Sundays are the multiples of 7, because day 1, January 1 of year 1, is a Monday: 727307
        // = 7 * 103901.
        ASSERT_EQ(d % 7, 0) << y;
        ASSERT_GE(d, gregorian(3, 22, y)) << y;
        ASSERT_LE(d, gregorian(4, 25, y)) << y;
    }
}

TEST(NicaeanEaster, KnownYears) {
    EXPECT_EQ(nicaean_rule_easter(1992), 727314);
    EXPECT_EQ(absolute_from_julian({4, 13, 1992}), 727314);
    EXPECT_EQ(gregorian(4, 26, 1992), 727314);
    EXPECT_EQ(nicaean_rule_easter(2025), 739361);
    EXPECT_EQ(nicaean_rule_easter(2025), easter(2025));
    // The paschal moon, 739004, is itself a Sunday: Easter is a week later.
    EXPECT_EQ(nicaean_rule_easter(2024), 739011);
    EXPECT_EQ(gregorian(5, 5, 2024), 739011);
}

TEST(NicaeanEaster, AlwaysASundayFromJulianMarch22ToApril25) {
    for (std::int16_t y = 1; y <= 9999; ++y) {
        const std::int32_t d = nicaean_rule_easter(y);
        ASSERT_EQ(d % 7, 0) << y;
        ASSERT_GE(d, absolute_from_julian({3, 22, y})) << y;
        ASSERT_LE(d, absolute_from_julian({4, 25, y})) << y;
    }
}

// The dates start at -1 so that a slot left unwritten can be told from a computed day.
struct christmas {
    std::int16_t count = 0;
    std::int32_t first = -1, second = -1;
};

christmas orthodox(std::int16_t yr) {
    christmas c;
    std::int32_t* dts[2] = {&c.first, &c.second};
    c.count = eastern_orthodox_christmas(yr, dts);
    return c;
}

// Gregorian 1100 holds no Julian December 25: one falls on December 31, 1099 (401401), the next
// 366 days later on January 1, 1101 (401767), as 1100 is a leap year in the Julian calendar alone.
TEST(OrthodoxChristmas, KnownYears) {
    struct {
        std::int16_t year;
        std::int16_t count;
        std::int32_t first;
    } const table[] = {
        {1992, 1, 727204}, {2024, 1, 738892}, {1583, 1, 577817},
        {1099, 1, 401401}, {1100, 0, -1},     {1101, 1, 401767},
    };
    for (const auto& t : table) {
        const christmas c = orthodox(t.year);
        EXPECT_EQ(c.count, t.count) << t.year;
        EXPECT_EQ(c.first, t.first) << t.year;
        EXPECT_EQ(c.second, -1) << t.year;  // never written
    }
    EXPECT_EQ(gregorian(1, 7, 2024), 738892);
    EXPECT_EQ(gregorian(12, 31, 1099), 401401);
    EXPECT_EQ(gregorian(1, 1, 1101), 401767);
}

// Against a day-by-day search of each year for Julian December 25.
TEST(OrthodoxChristmas, FindsEveryJulianChristmasOfTheYear) {
    // Takes each year up to 1000, then every seventh, which limits the number of day-by-day
    // searches.
    for (std::int16_t y = 1; y <= 3000; y += (y < 1000 ? 1 : 7)) {
        std::vector<std::int32_t> want;
        for (std::int32_t d = gregorian(1, 1, y); d <= gregorian(12, 31, y); ++d) {
            const date j = julian_from_absolute(d);
            if (j.month == 12 && j.day == 25) want.push_back(d);
        }
        const christmas c = orthodox(y);
        ASSERT_EQ(static_cast<std::size_t>(c.count), want.size()) << y;
        // The first date means something only when the year has a Christmas; for an empty year the
        // count alone is compared.
        if (!want.empty()) {
            ASSERT_EQ(c.first, want[0]) << y;
        }
    }
}

TEST(Holidays, ExtremeYearsStayDefined) {
    for (const std::int16_t y : {-32768, -1, 0, 32767}) {
        const std::int32_t e = easter(y);
        EXPECT_GE(e, gregorian(1, 1, y)) << y;
        EXPECT_LE(e, gregorian(12, 31, y)) << y;
        EXPECT_EQ(nicaean_rule_easter(y) % 7, 0) << y;
        const christmas c = orthodox(y);
        EXPECT_LE(c.count, 1) << y;
    }
}

}  // namespace
}  // namespace dudav
