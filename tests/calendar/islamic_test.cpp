/*
 * Checks the conversions between Islamic dates and absolute day numbers, and the month lengths,
 * against each other and against known days. One test walks a date forward by hand, day by day,
 * and expects both conversions to agree with it; others add up month lengths and compare them with
 * the distance between two New Years. The rest pin what happens outside the calendar: days before
 * the epoch, fields out of range, and day numbers past the largest 16-bit year.
 */
#include "calendar/islamic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "date_checks.h"

namespace dudav {
namespace {

// Measures from one New Year to the next, so y must stay below 32767, or y + 1 no longer fits the
// 16-bit year.
std::int32_t year_length(std::int16_t y) {
    return absolute_from_islamic({1, 1, static_cast<std::int16_t>(y + 1)}) -
           absolute_from_islamic({1, 1, y});
}

TEST(Islamic, KnownDaysBothWays) {
    struct {
        date dt;
        std::int32_t abs;
    } const table[] = {
        {{1, 1, 1}, 227015},    {{12, 6, 1364}, 710347},  {{4, 8, 1413}, 727477},
        {{9, 1, 1445}, 738956}, {{12, 30, 1445}, 739074}, {{1, 1, 1446}, 739075},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.abs);
        EXPECT_EQ(absolute_from_islamic(t.dt), t.abs);
        EXPECT_TRUE(is_date(islamic_from_absolute(t.abs), t.dt));
    }
}

TEST(Islamic, LeapYearsLengthenTheLastMonth) {
    EXPECT_EQ(last_day_of_islamic_month(12, 1445), 30);
    EXPECT_EQ(last_day_of_islamic_month(12, 1444), 29);
    EXPECT_EQ(last_day_of_islamic_month(11, 1444), 30);
    EXPECT_EQ(last_day_of_islamic_month(2, 1445), 29);
    EXPECT_EQ(year_length(1445), 355);
    EXPECT_EQ(year_length(1444), 354);
    // The leap years of a 30-year cycle.
    const int leap_in_cycle[] = {2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29};
    int found = 0;
    for (std::int16_t y = 1; y <= 30; ++y) {
        const bool leap = last_day_of_islamic_month(12, y) == 30;
        if (leap) {
            // Stops before a twelfth leap year could read past the end of the array.
            ASSERT_LT(found, 11);
            EXPECT_EQ(y, leap_in_cycle[found]);
            ++found;
        }
    }
    EXPECT_EQ(found, 11);
}

TEST(Islamic, DaysAndMonthsPastTheEndCountOn) {
    // 1444 is a common year whose last month has 29 days, so its day 30 is the first day of 1445.
    EXPECT_EQ(absolute_from_islamic({12, 30, 1444}), 738720);
    EXPECT_EQ(absolute_from_islamic({1, 1, 1445}), 738720);
    EXPECT_TRUE(is_date(islamic_from_absolute(738720), {1, 1, 1445}));
    EXPECT_EQ(absolute_from_islamic({2, 30, 1445}), absolute_from_islamic({3, 1, 1445}));
    // Month 13 carries on the alternation of the year: the 355th day of the leap year 1445.
    EXPECT_EQ(absolute_from_islamic({13, 1, 1445}), 739074);
    EXPECT_EQ(absolute_from_islamic({0, 1, 1445}), absolute_from_islamic({1, 1, 1445}) - 29);
}

TEST(Islamic, NoDateBeforeTheEpoch) {
    for (const std::int32_t d : {227014, 227000, 1, 0, -1, -1373427, int32_min}) {
        EXPECT_TRUE(is_date(islamic_from_absolute(d), {0, 0, 0})) << d;
    }
    EXPECT_TRUE(is_date(islamic_from_absolute(227015), {1, 1, 1}));
}

TEST(Islamic, EveryDayOfYearsOneTo2977RoundTrips) {
    // The expected date is advanced with month lengths alone, so the walk checks the conversions
    // without using them. After the last day, 12/29 or 12/30 of 2977, it must stand on the first
    // day of 2978.
    date expect{1, 1, 1};
    for (std::int32_t d = 227015; d <= 1281964; ++d) {
        const date got = islamic_from_absolute(d);
        if (!same(got, expect) || absolute_from_islamic(got) != d) {
            ADD_FAILURE() << "day " << d << ": " << is_date(got, expect).message();
            return;
        }
        if (++expect.day > last_day_of_islamic_month(expect.month, expect.year)) {
            expect.day = 1;
            if (++expect.month > 12) {
                expect.month = 1;
                ++expect.year;
            }
        }
    }
    EXPECT_TRUE(is_date(expect, {1, 1, 2978}));
}

// Past year 2977 the month-length rule keeps agreeing with the year count.
TEST(Islamic, MonthLengthsAddUpToTheYear) {
    // Stops one short of 32767 because year_length needs the following year.
    for (std::int16_t y = 1; y < 32767; ++y) {
        std::int32_t sum = 0;
        for (std::int16_t m = 1; m <= 12; ++m) sum += last_day_of_islamic_month(m, y);
        ASSERT_EQ(sum, year_length(y)) << "year " << y;
    }
    for (std::int16_t y = 2976; y < 2990; ++y) {
        const std::int32_t last = absolute_from_islamic({12, last_day_of_islamic_month(12, y), y});
        EXPECT_TRUE(
            is_date(islamic_from_absolute(last), {12, last_day_of_islamic_month(12, y), y}));
        EXPECT_TRUE(
            is_date(islamic_from_absolute(last + 1), {1, 1, static_cast<std::int16_t>(y + 1)}));
    }
}

TEST(Islamic, LargestYearAndBeyond) {
    const date last{12, last_day_of_islamic_month(12, 32767), 32767};
    const std::int32_t end = absolute_from_islamic(last);
    EXPECT_EQ(last.day, 30);  // (14 + 11 * 32767) mod 30 = 1
    EXPECT_EQ(end - absolute_from_islamic({1, 1, 32767}), 354);
    EXPECT_TRUE(is_date(islamic_from_absolute(end), last));
    // Days past the end of year 32767 all give that year's last day, since no later year fits the
    // field.
    EXPECT_TRUE(is_date(islamic_from_absolute(end + 1), last));
    EXPECT_TRUE(is_date(islamic_from_absolute(int32_max), last));
}

TEST(Islamic, AnyDayGivesAMonthOfTheYear) {
    // The counter has 64 bits so that the last step past int32_max does not overflow.
    for (std::int64_t d = 227015; d <= int32_max; d += 7919) {
        const date got = islamic_from_absolute(static_cast<std::int32_t>(d));
        ASSERT_GE(got.month, 1) << d;
        ASSERT_LE(got.month, 12) << d;
        ASSERT_GE(got.day, 1) << d;
        ASSERT_LE(got.day, 30) << d;
    }
}

TEST(Islamic, ExtremeFieldsStayDefined) {
    EXPECT_EQ(absolute_from_islamic({1, 32767, 1445}), absolute_from_islamic({1, 1, 1445}) + 32766);
    EXPECT_EQ(absolute_from_islamic({1, -32768, 1445}),
              absolute_from_islamic({1, 1, 1445}) - 32769);
    // The month sum wraps in 16 bits: 29 * 32766 + 16383 is far outside.
    EXPECT_EQ(absolute_from_islamic({32767, 1, 1445}),
              absolute_from_islamic({1, 1, 1445}) + static_cast<std::int16_t>(29 * 32766 + 16383));
    for (const std::int16_t m : {-32768, -5, 0, 13, 14, 32767}) {
        const std::int16_t len = last_day_of_islamic_month(m, 1445);
        EXPECT_TRUE(len == 29 || len == 30) << m;
    }
}

}  // namespace
}  // namespace dudav
