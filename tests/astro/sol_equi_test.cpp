#include "astro/sol_equi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "astro/dateconv.h"
#include "astro/solar.h"

namespace dudav {
namespace {

// Distance of the sun's apparent longitude at jd from the target, in
// degrees, taken modulo 360 (app_long may return a negative angle).
double longitude_error(double jd, double target) {
    double e = std::fmod(app_long(jd) - target, 360.0);
    if (e > 180.0) e -= 360.0;
    if (e < -180.0) e += 360.0;
    return std::fabs(e);
}

struct Reading {
    std::int16_t month;
    int day, h, m;
};

// Checks that jd falls on the given day of the month at the given minute
// (zone 0, ephemeris time), allowing the minute to be truncated or rounded.
void expect_at(double jd, const Reading& want) {
    std::int16_t month = 0, year = 0, h = 0, m = 0, s = 0;
    double day = 0;
    jd_to_gregorian(jd, &month, &day, &year);
    fract_time(&day, &h, &m, &s, 0);
    EXPECT_EQ(month, want.month);
    EXPECT_EQ(day, want.day);
    const double minutes = h * 60 + m + s / 60.0;
    EXPECT_LT(std::fabs(minutes - (want.h * 60 + want.m)), 1.0) << h << ":" << m << ":" << s;
}

TEST(SolEqui, SeasonsOf1992) {
    struct Case {
        std::int16_t which;
        double estimate;
        double result;
        Reading at;
    };
    const Case cases[] = {
        {0, 2448701.87107, 2448701.86631, {3, 20, 8, 47}},
        {1, 2448794.63496, 2448794.63005, {6, 21, 3, 7}},
        {2, 2448888.28138, 2448888.27648, {9, 22, 18, 38}},
        {3, 2448978.11788, 2448978.11318, {12, 21, 14, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        EXPECT_NEAR(sol_equi_estimate(c.which, 1992), c.estimate, 5e-6);
        const double jd = sol_equi(c.which, 1992);
        EXPECT_NEAR(jd, c.result, 5e-6);
        EXPECT_LT(longitude_error(jd, c.which * 90.0), 1e-5);
        expect_at(jd, c.at);
    }
    // The report's own example keeps all digits.
    EXPECT_NEAR(sol_equi(0, 1992), 2448701.866311623, 1e-9);
}

TEST(SolEqui, OtherCenturies) {
    const double march_2000 = sol_equi(0, 2000);
    EXPECT_NEAR(march_2000, 2451623.81426, 5e-6);
    expect_at(march_2000, {3, 20, 7, 32});

    // Before 1899 the longitude comes back as -270 rather than 90; the sine
    // makes no difference and the loop still ends at the solstice.
    const double june_1800 = sol_equi(1, 1800);
    EXPECT_NEAR(june_1800, 2378668.24443, 5e-6);
    EXPECT_NEAR(app_long(june_1800), -270.0, 1e-5);
    expect_at(june_1800, {6, 21, 17, 52});
}

TEST(SolEqui, SunIsAtTheSeasonLongitudeEveryYear1900To2100) {
    for (int y = 1900; y <= 2100; ++y) {
        for (std::int16_t w = 0; w < 4; ++w) {
            ASSERT_LT(longitude_error(sol_equi(w, static_cast<std::int16_t>(y)), w * 90.0), 0.001)
                << "year " << y << " season " << w;
        }
    }
}

// Published instants in universal time (rounded to the minute); the report
// promises them to within 15 minutes.
TEST(SolEqui, AgreesWithPublishedInstants) {
    struct Case {
        std::int16_t which, year, month;
        int day, hour, minute;
    };
    const Case cases[] = {
        {0, 2000, 3, 20, 7, 35},   {1, 2000, 6, 21, 1, 48},  {2, 2000, 9, 22, 17, 27},
        {3, 2000, 12, 21, 13, 37}, {0, 2024, 3, 20, 3, 6},   {1, 2024, 6, 20, 20, 51},
        {2, 2024, 9, 22, 12, 44},  {3, 2024, 12, 21, 9, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " season " << c.which);
        const double ut = sol_equi(c.which, c.year) - et_to_ut(c.year) / 1440.0;
        const double published =
            gregorian_to_jd(c.month, c.day + (c.hour * 60 + c.minute) / 1440.0, c.year);
        EXPECT_NEAR(ut, published, 15.0 / 1440.0);
    }
}

// Consecutive March equinoxes are one tropical year apart, and the seasons
// of 2000 have their known lengths (spring longest, winter shortest).
TEST(SolEqui, YearAndSeasonLengths) {
    for (int y = 1900; y < 2100; ++y) {
        const double year_length = sol_equi(0, static_cast<std::int16_t>(y + 1)) -
                                   sol_equi(0, static_cast<std::int16_t>(y));
        ASSERT_NEAR(year_length, 365.2422, 0.007) << y;
    }
    const double lengths[] = {92.76, 93.65, 89.84, 88.99};
    for (std::int16_t w = 0; w < 4; ++w) {
        const double next =
            (w < 3) ? sol_equi(static_cast<std::int16_t>(w + 1), 2000) : sol_equi(0, 2001);
        EXPECT_NEAR(next - sol_equi(w, 2000), lengths[w], 0.01) << w;
    }
}

// The search must end, and at the right longitude, for every 16-bit year.
// For absurd years the first guess can be half a year off, where the sine of
// the error is small too; the search must not stop there (year 29423 lands
// next to that point for the December solstice).
TEST(SolEqui, ConvergesForEverySixteenBitYear) {
    for (int y = INT16_MIN; y <= INT16_MAX; ++y) {
        for (std::int16_t w = 0; w < 4; ++w) {
            const double jd = sol_equi(w, static_cast<std::int16_t>(y));
            ASSERT_LT(longitude_error(jd, w * 90.0), 0.001) << "year " << y << " season " << w;
            ASSERT_LT(std::fabs(jd - sol_equi_estimate(w, static_cast<std::int16_t>(y))), 200.0)
                << y;
        }
    }
}

TEST(SolEqui, SeasonNumbersOutsideTheRangeAreTakenModuloFour) {
    struct Case {
        std::int16_t which, same_as;
    };
    const Case cases[] = {{4, 0}, {5, 1}, {-1, 3}, {-4, 0}, {INT16_MAX, 3}, {INT16_MIN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        EXPECT_EQ(sol_equi(c.which, 1992), sol_equi(c.same_as, 1992));
        EXPECT_EQ(sol_equi_estimate(c.which, 1992), sol_equi_estimate(c.same_as, 1992));
    }
}

}  // namespace
}  // namespace dudav
