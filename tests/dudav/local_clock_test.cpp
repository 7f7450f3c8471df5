// The local clock reading of an instant: universal time rounded to the
// minute first, then the zone's rules at that instant, the day test on the
// local date, and the 12-hour form.
#include "dudav/local_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "astro/dateconv.h"

namespace {

using dudav::clock_reading;
using dudav::date;

// Julian Day of 1970-01-01 0:00 UT.
constexpr double kJdOfUnixEpoch = 2440587.5;

// The instant (ephemeris time) that is the given universal time in seconds
// since 1970, for the Delta T of the given year.
double jd_et_of(double ut_seconds, std::int16_t year) {
    return kJdOfUnixEpoch + ut_seconds / 86400.0 + dudav::et_to_ut(year) / 1440.0;
}

void use_zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

class LocalClock : public ::testing::Test {
protected:
    void TearDown() override { use_zone("EST5EDT"); }
};

// 2025-03-14 0:00 UT.
constexpr double kDay = 1741910400.0;

TEST_F(LocalClock, RoundsUniversalTimeToTheMinuteFirst) {
    struct Case {
        double seconds;     // after 0:00 UT
        std::int64_t want;  // seconds after 0:00 UT
    };
    const Case cases[] = {
        {29.9, 0}, {30.1, 60}, {59.0, 60}, {3599.6, 3600}, {-30.2, -60}, {-29.8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(dudav::rounded_universal_time(jd_et_of(kDay + c.seconds, 2025), 2025),
                  static_cast<std::int64_t>(kDay) + c.want);
    }
}

TEST_F(LocalClock, TwelveHourFormAndZoneOfTheInstant) {
    struct Case {
        const char* tz;
        double seconds;  // after 2025-03-14 0:00 UT
        date day;
        int hour, minute;
        const char* suffix;
        const char* zone;
    };
    const date d14{3, 14, 2025};
    const date d13{3, 13, 2025};
    const Case cases[] = {
        {"UTC", 0.0, d14, 0, 0, "am", "UTC"},
        {"UTC", 11 * 3600 + 59 * 60, d14, 11, 59, "am", "UTC"},
        {"UTC", 12 * 3600 + 36 * 60, d14, 12, 36, "pm", "UTC"},
        {"UTC", 13 * 3600 + 5 * 60, d14, 1, 5, "pm", "UTC"},
        {"UTC", 23 * 3600 + 59 * 60 + 29, d14, 11, 59, "pm", "UTC"},
        // 23:59:30 rounds to the next midnight: the 15th, not the 14th.
        {"UTC", -30.0 + 0.1, d14, 0, 0, "am", "UTC"},
        // The offset and abbreviation of the zone at the instant.
        {"Asia/Kolkata", 6 * 3600 + 55 * 60, d14, 12, 25, "pm", "IST"},
        {"Asia/Kathmandu", 0.0, d14, 5, 45, "am", "+0545"},
        {"America/St_Johns", 6 * 3600 + 55 * 60, d14, 4, 25, "am", "NDT"},
        {"America/New_York", 3 * 3600, d13, 11, 0, "pm", "EDT"},
        {"EST5", 3 * 3600, d13, 10, 0, "pm", "EST"},
        {"Australia/Adelaide", 0.0, d14, 10, 30, "am", "ACDT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tz << " " << c.seconds);
        use_zone(c.tz);
        clock_reading r{};
        ASSERT_TRUE(dudav::local_clock_reading(jd_et_of(kDay + c.seconds, 2025), c.day, r));
        EXPECT_EQ(r.hour, c.hour);
        EXPECT_EQ(r.minute, c.minute);
        EXPECT_STREQ(r.suffix, c.suffix);
        EXPECT_EQ(r.zone, c.zone);
    }
}

// The reading belongs to its local date and to no other day.
TEST_F(LocalClock, OnlyOnItsLocalDate) {
    use_zone("America/New_York");
    clock_reading r{};
    const double jd = jd_et_of(kDay + 3 * 3600, 2025);  // 23:00 EDT on the 13th
    EXPECT_TRUE(dudav::local_clock_reading(jd, date{3, 13, 2025}, r));
    EXPECT_FALSE(dudav::local_clock_reading(jd, date{3, 14, 2025}, r));
    EXPECT_FALSE(dudav::local_clock_reading(jd, date{3, 13, 2024}, r));
    EXPECT_FALSE(dudav::local_clock_reading(jd, date{4, 13, 2025}, r));
}

// The ends of the years handled, and instants no year produces.
TEST_F(LocalClock, EveryYearOfTheCalendarAndNothingElse) {
    use_zone("Europe/Berlin");
    clock_reading r{};
    // Noon UT on January 1 of year 1 and on December 31, 32766.
    EXPECT_TRUE(
        dudav::local_clock_reading(1721426.0 + dudav::et_to_ut(1) / 1440.0, date{1, 1, 1}, r));
    const double last = 1721426.0 + 11967534.0;
    EXPECT_TRUE(
        dudav::local_clock_reading(last + dudav::et_to_ut(32766) / 1440.0, date{12, 31, 32766}, r));
    EXPECT_EQ(r.zone, "CET");
    for (double jd : {1e300, -1e300, std::nan("")}) {
        SCOPED_TRACE(jd);
        EXPECT_FALSE(dudav::local_clock_reading(jd, date{1, 1, 2000}, r));
    }
}

}  // namespace
