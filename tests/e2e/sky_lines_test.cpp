// Golden runs of the season and moon-phase lines: real equinoxes, solstices
// and phases of the moon on the reported day, printed on the 12-hour clock of
// the zone in TZ, compared byte for byte with standard error and the status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dudav_run.h"

namespace {

using testsupport::banner;
using testsupport::run_dudav;
using testsupport::TempDir;

const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
const char* const kSuffixes[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};

struct SkyCase {
    std::string name;
    std::string tz;
    int month, day, year;
    std::string lines;  // the season and moon-phase lines expected, in order
};

void PrintTo(const SkyCase& c, std::ostream* os) { *os << c.name; }

std::string blanks(const std::string& line) { return std::string(13, ' ') + line + "\n"; }

class SkyLines : public ::testing::TestWithParam<SkyCase> {};

// The monthly events file holds only an entry of another day, and there is
// no "events.oth", so the section shows the heading and the lines alone.
TEST_P(SkyLines, PrintsExactly) {
    const SkyCase& c = GetParam();
    TempDir dir;
    dir.write(std::string("events.") + kSuffixes[c.month - 1], "3/1:unrelated\n");
    const std::string when =
        std::to_string(c.month) + "/" + std::to_string(c.day) + "/" + std::to_string(c.year);
    const auto r = run_dudav({"-e", "-d", when}, dir.path(), {{"TZ", c.tz}});
    EXPECT_EQ(r.out, banner("DUDAV") + kMonths[c.month - 1] + " " + std::to_string(c.day) + ", " +
                         std::to_string(c.year) + "\n" + "\nEvents today ...\n\n" + c.lines + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Golden, SkyLines,
    ::testing::Values(
        // 3:45:32 EST; 32 seconds round the minute up. The window of 1992
        // opens on April 5, so March keeps standard time.
        SkyCase{"SpringEquinox1992", "EST5EDT", 3, 20, 1992,
                blanks("Spring Equinox (3:46 am EST +/- 15 mins).")},
        // 23:27:05 EST on April 24 is 0:27 EDT on the 25th, inside the 1990
        // window, so the line moves to the next day with hour 0.
        SkyCase{"NewMoonAfterMidnightDaylight", "EST5EDT", 4, 25, 1990,
                blanks("New Moon (0:27 am EDT +/- 2 mins).")},
        SkyCase{"NewMoonNotTheEveningBefore", "EST5EDT", 4, 24, 1990, ""},
        // 3:05 on June 21 universal time is still June 20 on the local clock.
        SkyCase{"SummerSolsticeEveningBefore", "EST5EDT", 6, 20, 1992,
                blanks("Summer Solstice (11:05 pm EDT +/- 15 mins).")},
        SkyCase{"SummerSolsticeNotTheUniversalDay", "EST5EDT", 6, 21, 1992, ""},
        // Without a daylight-saving name no hour is added, in summer too.
        SkyCase{"NoDaylightNameNewMoon", "EST5", 4, 24, 1990,
                blanks("New Moon (11:27 pm EST +/- 2 mins).")},
        SkyCase{"NoDaylightNameNextDayEmpty", "EST5", 4, 25, 1990, ""},
        SkyCase{"NoDaylightNameSolstice", "EST5", 6, 20, 1992,
                blanks("Summer Solstice (10:05 pm EST +/- 15 mins).")},
        SkyCase{"FullMoonEclipse", "EST5EDT", 12, 9, 1992,
                blanks("Full Moon (6:40 pm EST +/- 2 mins) (eclipse).")},
        SkyCase{"FullMoonEclipsePossible", "EST5EDT", 1, 19, 1992,
                blanks("Full Moon (4:27 pm EST +/- 2 mins) (eclipse possible).")},
        // 16:09:29 EST: 29 seconds are dropped.
        SkyCase{"TwentyNineSecondsDropped", "EST5EDT", 3, 20, 1990,
                blanks("Spring Equinox (4:09 pm EST +/- 15 mins).")},
        // 17:00:30 EDT: 30 seconds round up.
        SkyCase{"ThirtySecondsRoundUp", "EST5EDT", 6, 1, 2011,
                blanks("New Moon (5:01 pm EDT +/- 2 mins).")},
        // 17:59:30 EDT: the rounded minute carries into the hour.
        SkyCase{"RoundingCarriesIntoTheHour", "EST5EDT", 6, 19, 1995,
                blanks("Last Quarter Moon (6:00 pm EDT +/- 2 mins).")},
        // The hours of the 12-hour form: 12:43 is "am", 0:22 keeps hour 0,
        // 13:32:45 is 1:33 "pm".
        SkyCase{"NoonHourIsAm", "EST5EDT", 12, 21, 2009,
                blanks("Winter Solstice (12:43 am EST +/- 15 mins).")},
        SkyCase{"MidnightHourIsZero", "EST5EDT", 12, 22, 2011,
                blanks("Winter Solstice (0:22 am EST +/- 15 mins).")},
        SkyCase{"ThirteenHoursIsOnePm", "EST5EDT", 12, 21, 2005,
                blanks("Winter Solstice (1:33 pm EST +/- 15 mins).")},
        // 23:59:47 EST: the day test passes on the truncated reading, then
        // rounding reaches hour 24, printed as 12:00 "pm" on the same day.
        // (With the default zone this instant is 1:00 am EDT the next day.)
        SkyCase{"HourTwentyFourStandard", "EST5", 10, 10, 2007,
                blanks("New Moon (12:00 pm EST +/- 2 mins).")},
        // 22:59:45 standard, 23:59:45 with the daylight hour, the same way.
        SkyCase{"HourTwentyFourDaylight", "XST2XDT", 6, 24, 2000,
                blanks("Last Quarter Moon (12:00 pm XDT +/- 2 mins).")},
        // The switch Sundays themselves keep standard time all day.
        SkyCase{"AprilSwitchSundayStandard", "EST5EDT", 4, 2, 2028,
                blanks("First Quarter Moon (2:13 pm EST +/- 2 mins).")},
        SkyCase{"OctoberSwitchSundayStandard", "EST5EDT", 10, 27, 2019,
                blanks("New Moon (10:38 pm EST +/- 2 mins).")},
        // 23:10 EST on the October switch Sunday stays on that Sunday, since
        // the Monday after it is no daylight-saving day.
        SkyCase{"OctoberSwitchSundayLateEvening", "EST5EDT", 10, 25, 2026,
                blanks("Full Moon (11:10 pm EST +/- 2 mins).")},
        SkyCase{"MondayAfterOctoberSwitchEmpty", "EST5EDT", 10, 26, 2026, ""},
        // Daylight saving follows the reported day, not the instant. Nine
        // hours east, the new moon of 23:31 standard time on the April switch
        // Sunday of 2011 shows that evening and again on Monday as 0:31
        // daylight time; the full moon of 23:09 standard time on Saturday,
        // October 26, 1996 (0:09 daylight time on the switch Sunday) shows on
        // neither day.
        SkyCase{"AprilSwitchEveningShowsOnSunday", "JST-9JDT", 4, 3, 2011,
                blanks("New Moon (11:31 pm JST +/- 2 mins).")},
        SkyCase{"AprilSwitchEveningShowsAgainOnMonday", "JST-9JDT", 4, 4, 2011,
                blanks("New Moon (0:31 am JDT +/- 2 mins).")},
        SkyCase{"OctoberSwitchEveningNotOnSaturday", "JST-9JDT", 10, 26, 1996, ""},
        SkyCase{"OctoberSwitchEveningNotOnSunday", "JST-9JDT", 10, 27, 1996, ""}),
    [](const auto& info) { return info.param.name; });

// The lines belong to the monthly events file: without it they are left out,
// even on the day of an equinox, and so is "<none>".
TEST(SkyLinesSection, NeedTheMonthlyEventsFile) {
    TempDir dir;
    dir.write("events.oth", "1/1:elsewhere\n");
    const auto r = run_dudav({"-e", "-d", "3/20/1992"}, dir.path());
    EXPECT_EQ(r.out, banner("DUDAV") + "March 20, 1992\n\nEvents today ...\n\n\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// They come after the entries of "events.oth" and before the monthly ones,
// and do not count as entries.
TEST(SkyLinesSection, BetweenTheTwoEventsFiles) {
    TempDir dir;
    dir.write("events.oth", "12/9:from the other file\n");
    dir.write("events.dec", "12/9/1531:from the monthly file\n");
    auto r = run_dudav({"-e", "-d", "12/9/1992"}, dir.path());
    EXPECT_EQ(r.out, banner("DUDAV") +
                         "December 9, 1992\n\nEvents today ...\n\n"
                         "             from the other file\n" +
                         blanks("Full Moon (6:40 pm EST +/- 2 mins) (eclipse).") +
                         "    In 1531, from the monthly file\n\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);

    // Neither file has an entry for the day: the lines, then "<none>".
    dir.write("events.oth", "1/1:elsewhere\n");
    dir.write("events.dec", "12/1:elsewhere\n");
    r = run_dudav({"-e", "-d", "12/9/1992"}, dir.path());
    EXPECT_EQ(r.out, banner("DUDAV") + "December 9, 1992\n\nEvents today ...\n\n" +
                         blanks("Full Moon (6:40 pm EST +/- 2 mins) (eclipse).") +
                         "    <none>\n\n");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
