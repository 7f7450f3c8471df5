#include "calendar/calendar.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "calendar/gregoria.h"

namespace dudav {
namespace {

std::int32_t gregorian(std::int16_t month, std::int16_t day, std::int16_t year) {
    return absolute_from_gregorian({month, day, year});
}

TEST(NthKday, KnownDays) {
    struct {
        std::int16_t n, k, mo, yr;
        std::int32_t want;
    } const table[] = {
        {1, 0, 4, 1992, 727293},    // first Sunday of April
        {-1, 0, 10, 1992, 727496},  // last Sunday of October
        {4, 4, 11, 1992, 727528},   // fourth Thursday of November
        {-1, 1, 5, 2024, 739033},   // last Monday of May
        {-2, 0, 10, 1992, gregorian(10, 18, 1992)},
        {1, 3, 1, 2000, gregorian(1, 5, 2000)},    // month starting on a Saturday
        {-1, 6, 2, 2000, gregorian(2, 26, 2000)},  // leap February
        {5, 0, 4, 1992, gregorian(5, 3, 1992)},    // no fifth Sunday: runs into May
        {0, 0, 4, 1992, gregorian(3, 29, 1992)},   // the Sunday before the first one
    };
    for (const auto& t : table) {
        EXPECT_EQ(nth_kday(t.n, t.k, t.mo, t.yr), t.want)
            << t.n << " " << t.k << " " << t.mo << "/" << t.yr;
    }
}

TEST(NthKday, FallsInTheMonthOnTheRightWeekday) {
    for (std::int16_t yr = 1990; yr < 2030; ++yr) {
        for (std::int16_t mo = 1; mo <= 12; ++mo) {
            const std::int32_t first = gregorian(mo, 1, yr);
            const std::int32_t last = gregorian(mo, last_day_of_gregorian_month(mo, yr), yr);
            for (std::int16_t k = 0; k < 7; ++k) {
                for (const std::int16_t n : {1, 2, 3, 4, -1, -2, -3, -4}) {
                    const std::int32_t d = nth_kday(n, k, mo, yr);
                    ASSERT_EQ(d % 7, k);
                    ASSERT_GE(d, first);
                    ASSERT_LE(d, last);
                    // n-th from the start has n - 1 of its kind before it in the month
                    if (n > 0) {
                        ASSERT_EQ((d - first) / 7, n - 1);
                    } else {
                        ASSERT_EQ((last - d) / 7, -n - 1);
                    }
                }
            }
        }
    }
}

TEST(NthKday, ExtremeArgumentsStayDefined) {
    // The week offset wraps in 16 bits: 7 * 32766 leaves the range.
    const std::int32_t base = nth_kday(1, 0, 1, 2000);
    EXPECT_EQ(nth_kday(32767, 0, 1, 2000), base + static_cast<std::int16_t>(7 * 32766));
    const std::int32_t last = nth_kday(-1, 0, 12, 2000);
    EXPECT_EQ(nth_kday(-32768, 0, 12, 2000), last + static_cast<std::int16_t>(7 * -32767));
    EXPECT_EQ(nth_kday(1, 1, 13, 1992), nth_kday(1, 1, 1, 1993));
    EXPECT_EQ(nth_kday(-1, 1, 14, 1992), nth_kday(-1, 1, 2, 1993));
    EXPECT_EQ(nth_kday(-1, 1, 0, 1992), nth_kday(-1, 1, 1, 1992));
    EXPECT_GT(nth_kday(-1, 6, 32767, 32767), gregorian(12, 31, 32767));
}

}  // namespace
}  // namespace dudav
