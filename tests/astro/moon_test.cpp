#include "astro/moon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "astro/dateconv.h"

namespace dudav {
namespace {

constexpr double kNotGiven = -1.0;

struct Phase {
    double jd;
    std::uint16_t eclipse;
};

Phase phase_at(double year, std::uint16_t phase) {
    Phase p{0.0, 99};  // eclipse must be written on every call
    p.jd = moon_phase(year, phase, &p.eclipse);
    return p;
}

// The instant of phase `phase` of lunation k (k = 0 is the new moon of 1900
// January 1), asked for with the year at exactly that lunation.
Phase lunation(int k, std::uint16_t phase) {
    return phase_at(1900.0 + (k + phase * 0.25) / 12.3685, phase);
}

struct When {
    std::int16_t year, month;
    int day, h, m;
};

TEST(MoonPhase, KnownPhases) {
    struct Case {
        double year;
        std::uint16_t phase;
        double jd;  // kNotGiven: only the eclipse indicator is checked
        double tolerance;
        std::uint16_t eclipse;
        When at;  // zone 0, ephemeris time; year 0 when not given
    };
    const Case cases[] = {
        // k = 0 exactly; for the full moon 0.5 wins the tie with -0.5, for
        // the last quarter -0.25 is nearer than 0.75.
        {1900.0, 0, 2415021.07672, 5e-6, 0, {1900, 1, 1, 13, 50}},
        {1900.0, 2, 2415035.29611, 5e-6, 0, {1900, 1, 15, 19, 6}},
        {1900.0, 3, 2415013.66524, 5e-6, 0, {1899, 12, 25, 3, 57}},
        // The new moon has f = 4.3 but only a full moon can be eclipsed.
        {1992.0, 0, 2448626.46565, 5e-6, 0, {1992, 1, 4, 23, 10}},
        {1992.0, 2, 2448611.93354, 5e-6, 1, {1991, 12, 21, 10, 24}},
        {1992.94, 2, 2448966.48747, 5e-6, 1, {1992, 12, 9, 23, 41}},
        {1992.94, 1, 2448958.7617, 5e-5, 0, {1992, 12, 2, 6, 16}},
        {1992.94, 3, 2448973.30174, 5e-6, 0, {1992, 12, 16, 19, 14}},
        {1992.05, 2, 2448641.3951, 5e-5, 2, {1992, 1, 19, 21, 28}},
        {1991.49, 2, kNotGiven, 0, 2, {0, 0, 0, 0, 0}},  // f 15.0 from 360
        {1992.5, 2, kNotGiven, 0, 0, {0, 0, 0, 0, 0}},   // f 23.7 from 0
        {1850.3, 2, kNotGiven, 0, 0, {0, 0, 0, 0, 0}},   // f = -285.7, 74.3 from -360
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " phase " << c.phase);
        const Phase p = phase_at(c.year, c.phase);
        EXPECT_EQ(p.eclipse, c.eclipse);
        if (c.jd == kNotGiven) continue;
        EXPECT_NEAR(p.jd, c.jd, c.tolerance);

        std::int16_t month = 0, year = 0, h = 0, m = 0, s = 0;
        double day = 0;
        jd_to_gregorian(p.jd, &month, &day, &year);
        fract_time(&day, &h, &m, &s, 0);
        EXPECT_EQ(year, c.at.year);
        EXPECT_EQ(month, c.at.month);
        EXPECT_EQ(day, c.at.day);
        EXPECT_EQ(h, c.at.h);
        EXPECT_EQ(m, c.at.m);
    }
}

// A year whose lunation number is exactly 1048.5: the new moons of
// lunations 1048 and 1049 are equally near, and the lower one is taken.
TEST(MoonPhase, TieBetweenTheLunationsBelowAndAboveGoesToTheLower) {
    const double year = 1984.7717993289405;
    ASSERT_EQ((year + -1900.0) * 12.3685, 1048.5);
    const Phase p = phase_at(year, 0);
    EXPECT_EQ(p.jd, lunation(1048, 0).jd);
    EXPECT_GT(lunation(1049, 0).jd - p.jd, 29.0);
}

// The report's chain for the new moon seen on 1990 April 25 (the day as a
// fractional year with 365 days), in universal time.
TEST(MoonPhase, NewMoonOfApril1990) {
    const Phase p = phase_at(1990.0 + 114 / 365.0, 0);
    std::int16_t month = 0, year = 0;
    double day = 0;
    jd_to_gregorian(p.jd, &month, &day, &year);
    EXPECT_EQ(year, 1990);
    EXPECT_EQ(month, 4);
    EXPECT_NEAR(day - et_to_ut(1990) / 1440.0, 25.18613700608212, 1e-9);
    EXPECT_EQ(p.eclipse, 0);
}

// Published instants in universal time (rounded to the minute), including
// three total lunar eclipses; the report promises the phases to within
// 2 minutes, so allow 3 for the rounding of the published minute.
TEST(MoonPhase, AgreesWithPublishedInstants) {
    struct Case {
        double year;
        std::uint16_t phase, eclipse;
        When ut;
    };
    const Case cases[] = {
        {2000 + 5 / 365.0, 0, 0, {2000, 1, 6, 18, 14}},
        {2000 + 20 / 365.0, 2, 1, {2000, 1, 21, 4, 40}},    // total eclipse
        {2000 + 197 / 365.0, 2, 1, {2000, 7, 16, 13, 55}},  // total eclipse
        {2019 + 20 / 365.0, 2, 1, {2019, 1, 21, 5, 16}},    // total eclipse
        {2022 + 311 / 365.0, 2, 1, {2022, 11, 8, 11, 2}},   // total eclipse
        {2024 + 186 / 365.0, 0, 0, {2024, 7, 5, 22, 57}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ut.year << "-" << c.ut.month << "-" << c.ut.day);
        const Phase p = phase_at(c.year, c.phase);
        EXPECT_EQ(p.eclipse, c.eclipse);
        const double ut = p.jd - et_to_ut(c.ut.year) / 1440.0;
        const double published =
            gregorian_to_jd(c.ut.month, c.ut.day + (c.ut.h * 60 + c.ut.m) / 1440.0, c.ut.year);
        EXPECT_NEAR(ut, published, 3.0 / 1440.0);
    }
}

// Over 1800 to 2100: new moons are a synodic month apart (29.27 to 29.84
// days, the range of the real month), and within every lunation the phases
// come in order, the quarters roughly a week apart.  The quarters and the
// new moon never carry an eclipse indicator.
TEST(MoonPhase, LunationsAreOrdered) {
    const int first = static_cast<int>(std::floor((1800 - 1900) * 12.3685));
    const int last = static_cast<int>(std::floor((2100 - 1900) * 12.3685));
    for (int k = first; k < last; ++k) {
        const Phase p[5] = {lunation(k, 0), lunation(k, 1), lunation(k, 2), lunation(k, 3),
                            lunation(k + 1, 0)};
        const double month = p[4].jd - p[0].jd;
        ASSERT_GT(month, 29.27) << k;
        ASSERT_LT(month, 29.84) << k;
        for (int i = 0; i < 4; ++i) {
            const double gap = p[i + 1].jd - p[i].jd;
            ASSERT_GT(gap, 6.0) << "lunation " << k << " phase " << i;
            ASSERT_LT(gap, 9.0) << "lunation " << k << " phase " << i;
        }
        ASSERT_EQ(p[0].eclipse, 0);
        ASSERT_EQ(p[1].eclipse, 0);
        ASSERT_EQ(p[3].eclipse, 0);
        // The lunation scale is kept: the mean new moon of lunation k.
        ASSERT_NEAR(p[0].jd, 2415020.75933 + k * 29.53058868, 0.8) << k;
    }
}

// For every day of 1992 the phase returned is the one nearest to the day:
// never more than about half a lunation away from it.
TEST(MoonPhase, ReturnsThePhaseNearestTheDay) {
    const double jan1 = 2448622.5;  // 1992 January 1, 0 h
    for (int day = 0; day < 366; ++day) {
        for (std::uint16_t ph = 0; ph < 4; ++ph) {
            const Phase p = phase_at(1992.0 + day / 365.0, ph);
            // The fractional year uses 365 days, so it drifts from the real
            // day by up to a day over the year.
            ASSERT_LT(std::fabs(p.jd - (jan1 + day)), 29.84 / 2 + 1.5) << day << " phase " << ph;
        }
    }
}

TEST(MoonPhase, PhaseNumbersAboveThreeAreTakenModuloFour) {
    for (double year : {1900.0, 1992.0, 1992.94, 2024.3}) {
        for (std::uint16_t ph : {4, 5, 6, 7, 65535}) {
            SCOPED_TRACE(testing::Message() << year << " phase " << ph);
            const Phase got = phase_at(year, ph);
            const Phase want = phase_at(year, ph % 4);
            EXPECT_EQ(got.jd, want.jd);
            EXPECT_EQ(got.eclipse, want.eclipse);
        }
    }
}

TEST(MoonPhase, AbsurdYearsGiveDefinedResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double year : {nan, inf, -inf, 1e300, -1e300}) {
        for (std::uint16_t ph = 0; ph < 4; ++ph) {
            SCOPED_TRACE(testing::Message() << year << " phase " << ph);
            const Phase p = phase_at(year, ph);
            EXPECT_TRUE(std::isnan(p.jd) || std::isinf(p.jd));
            EXPECT_EQ(p.eclipse, 0);
        }
    }
    // Far but representable years still give a finite instant and one of
    // the three indicator values.
    for (double year : {1e6, -1e6}) {
        const Phase far = phase_at(year, 2);
        EXPECT_TRUE(std::isfinite(far.jd)) << year;
        EXPECT_LE(far.eclipse, 2) << year;
    }
}

}  // namespace
}  // namespace dudav
