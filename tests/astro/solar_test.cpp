#include "astro/solar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dudav {
namespace {

TEST(AppLong, KnownInstants) {
    struct Case {
        double jd;
        double longitude;
    };
    const Case cases[] = {
        {2415020.0, 279.64355},  // epoch of the series, 1899 December 31 noon
        {2448908.5, 199.90835},  // 1992 October 13, 0 h
        {2451545.0, 280.37186},  // 2000 January 1 noon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jd);
        EXPECT_NEAR(app_long(c.jd), c.longitude, 5e-6);
    }
}

// fmod keeps the sign of the sum: before 1899 March the longitude comes back
// minus 360, and in the last minutes before a March equinox as a small
// negative angle instead of one just below 360.
TEST(AppLong, NegativeAnglesKeepTheirSign) {
    EXPECT_NEAR(app_long(2378668.24443), -270.0, 1e-4);  // 1800 June solstice
    // March equinox of 1992: one minute before it the true longitude has
    // already passed 0 and the apparent one is a small negative angle;
    // three minutes before, both are still just below 360.
    const double equinox = 2448701.866311623;
    const double one_minute_before = app_long(equinox - 1.0 / 1440.0);
    EXPECT_LT(one_minute_before, 0.0);
    EXPECT_GT(one_minute_before, -0.01);
    const double three_minutes_before = app_long(equinox - 3.0 / 1440.0);
    EXPECT_GT(three_minutes_before, 359.99);
    EXPECT_LT(three_minutes_before, 360.0);
    const double after_equinox = app_long(equinox + 0.005);
    EXPECT_GT(after_equinox, 0.0);
    EXPECT_LT(after_equinox, 0.01);
}

// The sun's apparent motion is between about 0.953 degrees a day (early
// July, aphelion) and 1.019 (early January, perihelion); check it over
// 1900 to 2100 at days spread through all seasons.
TEST(AppLong, DailyMotionStaysWithinTheOrbitalLimits) {
    for (double jd = 2415020.5; jd < 2488069.5; jd += 3.7) {
        const double motion = std::fmod(app_long(jd + 1.0) - app_long(jd) + 720.0, 360.0);
        ASSERT_GT(motion, 0.95) << jd;
        ASSERT_LT(motion, 1.02) << jd;
    }
    // Fastest near perihelion, slowest near aphelion.
    const double january = std::fmod(app_long(2451549.5) - app_long(2451548.5) + 360.0, 360.0);
    const double july = std::fmod(app_long(2451731.5) - app_long(2451730.5) + 360.0, 360.0);
    EXPECT_GT(january, 1.015);
    EXPECT_LT(july, 0.957);
}

TEST(AppLong, AbsurdInstants) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(app_long(nan)));
    EXPECT_TRUE(std::isnan(app_long(inf)));
    EXPECT_TRUE(std::isnan(app_long(-inf)));
    // Far out but finite, the reduction still lands inside (-360, 360).
    for (double jd : {1e12, -1e12, 1e9, -1e9}) {
        const double l = app_long(jd);
        EXPECT_LT(std::fabs(l), 360.0) << jd;
    }
}

}  // namespace
}  // namespace dudav
