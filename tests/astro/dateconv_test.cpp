#include "astro/dateconv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace dudav {
namespace {

struct CalendarDate {
    std::int16_t year;
    std::int16_t month;
    double day;
};

CalendarDate to_date(double jd) {
    CalendarDate c{};
    jd_to_gregorian(jd, &c.month, &c.day, &c.year);
    return c;
}

struct Clock {
    double day;
    std::int16_t h, m, s;
};

Clock split(double d, std::int32_t zone) {
    Clock c{d, 0, 0, 0};
    fract_time(&c.day, &c.h, &c.m, &c.s, zone);
    return c;
}

TEST(JdToGregorian, KnownDays) {
    struct Case {
        double jd;
        CalendarDate want;
    };
    const Case cases[] = {
        {2299160.5, {1582, 10, 15.0}},  // first day of the Gregorian calendar
        {2299159.5, {1582, 10, 4.0}},   // the day before, still Julian
        {2451545.0, {2000, 1, 1.5}},    // noon: the fraction is counted from midnight
        {0.0, {-4712, 1, 1.5}},         // origin of the Julian Day count
        {1842713.0, {333, 1, 27.5}},   {2448681.5, {1992, 2, 29.0}},  // leap day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jd);
        const CalendarDate got = to_date(c.jd);
        EXPECT_EQ(got.year, c.want.year);
        EXPECT_EQ(got.month, c.want.month);
        EXPECT_DOUBLE_EQ(got.day, c.want.day);
    }
}

TEST(GregorianToJd, KnownDays) {
    struct Case {
        std::int16_t month;
        double day;
        std::int16_t year;
        double jd;
    };
    const Case cases[] = {
        {10, 15.0, 1582, 2299160.5},  // the reform test holds at 0 h exactly
        {10, 4.0, 1582, 2299159.5},
        {10, 14.0, 1582, 2299169.5},  // the skipped days are read as Julian dates
        {1, 1.0, -4712, -0.5},        // negative year branch
        {2, 29.0, 1992, 2448681.5},
        {1, 1.5, 2000, 2451545.0},
        {3, 1.0, 1900, 2415079.5},  // 1900 is not a Gregorian leap year
        {3, 1.0, 1500, 2268992.5},  // but 1500 is a Julian one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_DOUBLE_EQ(gregorian_to_jd(c.month, c.day, c.year), c.jd);
    }
}

// Walk every midnight from the origin of the Julian Day count to the end of
// year 9999: each day must be the calendar successor of the one before (by
// the Julian leap rule before the reform, the Gregorian one after it, with
// October 5 to 14 of 1582 skipped), and must convert back to its Julian Day.
TEST(JdToGregorian, EveryDayIsTheSuccessorOfThePreviousAndRoundTrips) {
    auto month_length = [](int y, int m) {
        static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (m != 2) return len[m - 1];
        const bool leap =
            (y < 1583) ? (y % 4 == 0) : (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0));
        return leap ? 29 : 28;
    };
    int y = -4712, m = 1, d = 1;
    int failures = 0;
    for (double jd = -0.5; jd < 5373484.5 && failures < 10; jd += 1.0) {
        if (jd > -0.5) {
            if (y == 1582 && m == 10 && d == 4) {
                d = 15;
            } else if (++d > month_length(y, m)) {
                d = 1;
                if (++m > 12) {
                    m = 1;
                    ++y;
                }
            }
        }
        // -0.5 itself lies below the range of jd_to_gregorian; start there
        // only for gregorian_to_jd.
        if (jd >= 0.5) {
            const CalendarDate got = to_date(jd);
            if (got.year != y || got.month != m || got.day != d) {
                ADD_FAILURE() << "jd " << jd << " gives " << got.year << "-" << got.month << "-"
                              << got.day << ", expected " << y << "-" << m << "-" << d;
                ++failures;
            }
        }
        const double back =
            gregorian_to_jd(static_cast<std::int16_t>(m), d, static_cast<std::int16_t>(y));
        if (back != jd) {
            ADD_FAILURE() << y << "-" << m << "-" << d << " gives jd " << back << ", expected "
                          << jd;
            ++failures;
        }
    }
    EXPECT_EQ(y, 9999);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
}

// The value for the middle of the year, one case in each stretch of the
// piecewise polynomials that the report's years reach (worked out by hand
// from the published coefficients), and in the long-term parabola on both
// sides.
TEST(EtToUt, Values) {
    struct Case {
        std::int16_t year;
        double minutes;
    };
    const Case cases[] = {
        {1900, -0.03428586187500001}, {1992, 0.9787589583821615},  {2000, 1.0668735652937447},
        {2026, 1.2563730041666665},   {1800, 0.22593304548045254}, {1975, 0.7663727394471824},
        {2100, 3.3986366666666674},   {3000, 73.99094666666666},   {-1000, 423.64428000000004},
        {1000, 26.190362181790686},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_NEAR(et_to_ut(c.year), c.minutes, 1e-9);
    }
}

// Observed Delta T at the start of the year, in seconds (from the historical
// and modern records the polynomials were fitted to); the value for the
// middle of the year is within about a second of them.
TEST(EtToUt, FollowsTheObservedRecord) {
    struct Case {
        std::int16_t year;
        double seconds;
    };
    const Case cases[] = {{1900, -2.7}, {1920, 21.2}, {1950, 29.1}, {1970, 40.2},
                          {1980, 50.5}, {1990, 56.9}, {2000, 63.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_NEAR(et_to_ut(c.year) * 60.0, c.seconds, 1.5);
    }
}

// The pieces join without a step that a printed minute could show, and every
// year the type can hold gives a finite value.
TEST(EtToUt, NoJumpsBetweenThePieces) {
    for (int y = -1999; y < 3000; ++y) {
        const double step =
            et_to_ut(static_cast<std::int16_t>(y + 1)) - et_to_ut(static_cast<std::int16_t>(y));
        ASSERT_LT(std::fabs(step), 0.5) << y;
    }
    for (int y = INT16_MIN; y <= INT16_MAX; ++y)
        ASSERT_TRUE(std::isfinite(et_to_ut(static_cast<std::int16_t>(y)))) << y;
}

TEST(FractTime, Readings) {
    struct Case {
        double d;
        std::int32_t zone;
        Clock want;
    };
    const Case cases[] = {
        {20.375, 18000, {20, 4, 0, 0}},
        {15.0625, 18000, {14, 20, 30, 0}},  // evening of the day before
        {1.125, 18000, {0, 22, 0, 0}},      // day 0 is left for the caller
        {10.96875, -3600, {11, 0, 15, 0}},  // east of Greenwich: the next day
        {5.75, -21600, {6, 0, 0, 0}},       // exactly 24 h is the next midnight
        {3.515625, 0, {3, 12, 22, 30}},
        {10.5, 19800, {10, 6, 30, 0}},  // half-hour zones keep their half hour
        {10.5, -19800, {10, 17, 30, 0}},
        {10.5, -20700, {10, 17, 45, 0}},               // and quarter-hour zones their quarter
        {0.0625, 12600, {-1, 22, 0, 0}},               // 1:30 UT, 3:30 west: the evening before
        {25.185480495448974, 18000, {24, 23, 27, 5}},  // a new moon of April 1990
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " zone " << c.zone);
        const Clock got = split(c.d, c.zone);
        EXPECT_EQ(got.day, c.want.day);
        EXPECT_EQ(got.h, c.want.h);
        EXPECT_EQ(got.m, c.want.m);
        EXPECT_EQ(got.s, c.want.s);
    }
}

// For every quarter-hour zone from 14 h east to 12 h west and a spread of
// instants, the reading must be the same moment as the universal time less
// the zone, to within the truncated second, and the hour must be 0 to 23.
TEST(FractTime, ReadingIsUniversalTimeLessTheZone) {
    for (int zone_q = -56; zone_q <= 48; ++zone_q) {
        for (int i = 0; i < 1000; ++i) {
            const double d = 100.0 + i * 0.0137;
            const Clock c = split(d, zone_q * 900);
            ASSERT_GE(c.h, 0);
            ASSERT_LE(c.h, 23);
            ASSERT_GE(c.m, 0);
            ASSERT_LE(c.m, 59);
            ASSERT_GE(c.s, 0);
            ASSERT_LE(c.s, 59);
            const double local_hours = c.day * 24.0 + c.h + c.m / 60.0 + c.s / 3600.0;
            const double diff = (d * 24.0 - zone_q / 4.0) - local_hours;
            ASSERT_GE(diff, -1e-7) << d << " zone " << zone_q;
            ASSERT_LT(diff, 1.0 / 3600.0 + 1e-7) << d << " zone " << zone_q;
        }
    }
}

// The March equinox of 1992 in universal time, then five hours west.
TEST(DateConv, EquinoxOf1992InEasternStandardTime) {
    const CalendarDate c = to_date(2448701.866311623);
    EXPECT_EQ(c.year, 1992);
    EXPECT_EQ(c.month, 3);
    EXPECT_NEAR(c.day, 20.36631162278354, 1e-12);
    const double ut = c.day - et_to_ut(1992) / 1440.0;
    EXPECT_NEAR(ut, 20.36563192906244, 1e-12);
    const Clock clock = split(ut, 18000);
    EXPECT_EQ(clock.day, 20);
    EXPECT_EQ(clock.h, 3);
    EXPECT_EQ(clock.m, 46);
    EXPECT_EQ(clock.s, 30);
}

// Absurd arguments must give a defined answer.  Whole parts beyond the
// 32-bit range clamp to its ends, NaN counts as 0, and 16-bit results wrap.
TEST(DateConv, AbsurdArgumentsGiveDefinedResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    const CalendarDate n = to_date(nan);
    EXPECT_TRUE(std::isnan(n.day));
    const CalendarDate zero = to_date(-0.5);  // whole day 0, like NaN
    EXPECT_EQ(n.year, zero.year);
    EXPECT_EQ(n.month, zero.month);

    const CalendarDate top = to_date(2147483647.0);  // whole day INT32_MAX
    for (double jd : {1e300, inf, 4e9}) {
        SCOPED_TRACE(jd);
        const CalendarDate c = to_date(jd);
        EXPECT_EQ(c.year, top.year);
        EXPECT_EQ(c.month, top.month);
        EXPECT_GT(c.day, 1e9);
    }
    const CalendarDate bottom = to_date(-2147483648.5);  // whole day INT32_MIN
    for (double jd : {-1e300, -inf, -4e9}) {
        SCOPED_TRACE(jd);
        const CalendarDate c = to_date(jd);
        EXPECT_EQ(c.year, bottom.year);
        EXPECT_EQ(c.month, bottom.month);
        EXPECT_LT(c.day, -1e9);
    }

    const Clock cn = split(nan, 18000);
    EXPECT_TRUE(std::isnan(cn.day));
    EXPECT_EQ(cn.h, 0);
    EXPECT_EQ(cn.m, 0);
    EXPECT_EQ(cn.s, 0);

    // A zone of INT32_MIN seconds is 596523 h 14 min 8 s east; the reading
    // moves one day only, the hour 596499 wraps to 16 bits, and what the
    // wrapped hour leaves over is a multiple of 65536 hours, so minutes and
    // seconds come out as those of the offset.
    const Clock far = split(1e15, INT32_MIN);
    EXPECT_EQ(far.day, 1e15 + 1);
    EXPECT_EQ(far.h, static_cast<std::int16_t>(596499));
    EXPECT_EQ(far.m, 14);
    EXPECT_EQ(far.s, 8);

    EXPECT_TRUE(std::isnan(gregorian_to_jd(3, nan, 2000)));
    EXPECT_TRUE(std::isfinite(gregorian_to_jd(INT16_MAX, 1.0, INT16_MIN)));
    EXPECT_TRUE(std::isfinite(gregorian_to_jd(INT16_MIN, 1.0, INT16_MAX)));
    EXPECT_TRUE(std::isfinite(et_to_ut(INT16_MIN)));
}

}  // namespace
}  // namespace dudav
