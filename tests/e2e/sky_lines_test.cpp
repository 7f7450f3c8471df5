// Golden runs of the season and moon-phase lines: real equinoxes, solstices
// and phases of the moon on the reported day, printed on the 12-hour clock of
// the zone in TZ (rule strings and zone names, with and without daylight
// saving, in both hemispheres, with half- and quarter-hour offsets), compared
// byte for byte with standard error and the status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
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
        // 8:47 universal time is 3:47 EST; US daylight saving of 1992 starts
        // on April 5.
        SkyCase{"SpringEquinox1992", "EST5EDT", 3, 20, 1992,
                blanks("Spring Equinox (3:47 am EST +/- 15 mins).")},
        // 4:28 on April 25 universal time is 0:28 EDT on the 25th, and on
        // no other day.
        SkyCase{"NewMoonAfterMidnightDaylight", "EST5EDT", 4, 25, 1990,
                blanks("New Moon (0:28 am EDT +/- 2 mins).")},
        SkyCase{"NewMoonNotTheEveningBefore", "EST5EDT", 4, 24, 1990, ""},
        // 3:06 on June 21 universal time is still June 20 on the local clock.
        SkyCase{"SummerSolsticeEveningBefore", "EST5EDT", 6, 20, 1992,
                blanks("Summer Solstice (11:06 pm EDT +/- 15 mins).")},
        SkyCase{"SummerSolsticeNotTheUniversalDay", "EST5EDT", 6, 21, 1992, ""},
        // A rule string without daylight saving: standard time all year.
        SkyCase{"NoDaylightNewMoon", "EST5", 4, 24, 1990,
                blanks("New Moon (11:28 pm EST +/- 2 mins).")},
        SkyCase{"NoDaylightNextDayEmpty", "EST5", 4, 25, 1990, ""},
        SkyCase{"NoDaylightSolstice", "EST5", 6, 20, 1992,
                blanks("Summer Solstice (10:06 pm EST +/- 15 mins).")},
        SkyCase{"FullMoonEclipse", "EST5EDT", 12, 9, 1992,
                blanks("Full Moon (6:41 pm EST +/- 2 mins) (eclipse).")},
        SkyCase{"FullMoonEclipsePossible", "EST5EDT", 1, 19, 1992,
                blanks("Full Moon (4:28 pm EST +/- 2 mins) (eclipse possible).")},
        // Universal time is rounded to the minute first: 19:19:30.1 becomes
        // 19:20, 17:16:29.95 stays 17:16.
        SkyCase{"ThirtySecondsRoundUp", "EST5EDT", 4, 1, 2003,
                blanks("New Moon (2:20 pm EST +/- 2 mins).")},
        SkyCase{"TwentyNineSecondsDropped", "EST5EDT", 11, 30, 2003,
                blanks("First Quarter Moon (12:16 pm EST +/- 2 mins).")},
        // The 12-hour clock: the noon hour is "pm", hour 0 stays 0 "am",
        // 13:34 is 1:34 "pm".
        SkyCase{"NoonHourIsPm", "EST5EDT", 8, 11, 2020,
                blanks("Last Quarter Moon (12:47 pm EDT +/- 2 mins).")},
        SkyCase{"NoonHourSolsticeIsPm", "EST5EDT", 12, 21, 2009,
                blanks("Winter Solstice (12:45 pm EST +/- 15 mins).")},
        SkyCase{"MidnightHourIsZero", "EST5EDT", 12, 22, 2011,
                blanks("Winter Solstice (0:24 am EST +/- 15 mins).")},
        SkyCase{"ThirteenHoursIsOnePm", "EST5EDT", 12, 21, 2005,
                blanks("Winter Solstice (1:34 pm EST +/- 15 mins).")},
        // 23:59:35 EDT on April 13 rounds to midnight: the line shows on the
        // 14th as 0:00, not on the 13th.
        SkyCase{"RoundsToMidnightNotOnTheEvening", "EST5EDT", 4, 13, 2016, ""},
        SkyCase{"RoundsToMidnightNextDay", "EST5EDT", 4, 14, 2016,
                blanks("First Quarter Moon (0:00 am EDT +/- 2 mins).")},
        // The zone's own daylight-saving rules at the instant: from the
        // second Sunday of March (after 2:00 on that Sunday itself), until
        // the first Sunday of November.
        SkyCase{"NewYorkMarchDaylight", "America/New_York", 3, 14, 2025,
                blanks("Full Moon (2:55 am EDT +/- 2 mins) (eclipse).")},
        SkyCase{"NewYorkMarchSwitchDay", "America/New_York", 3, 10, 2024,
                blanks("New Moon (5:02 am EDT +/- 2 mins).")},
        SkyCase{"NewYorkMarchEarlierDaylight", "EST5EDT", 3, 9, 2020,
                blanks("Full Moon (1:47 pm EDT +/- 2 mins).")},
        SkyCase{"NewYorkNovemberSwitchDay", "America/New_York", 11, 5, 2023,
                blanks("Last Quarter Moon (3:38 am EST +/- 2 mins).")},
        // 4:12 universal time in the last week of October, still daylight
        // time in New York: after midnight on the 26th.
        SkyCase{"NewYorkLateOctoberDaylight", "America/New_York", 10, 26, 2026,
                blanks("Full Moon (0:12 am EDT +/- 2 mins).")},
        SkyCase{"NewYorkLateOctoberNotTheEveningBefore", "America/New_York", 10, 25, 2026, ""},
        // Berlin has left summer time by then.
        SkyCase{"BerlinAfterSummerTime", "Europe/Berlin", 10, 26, 2026,
                blanks("Full Moon (5:12 am CET +/- 2 mins).")},
        // Offsets of half and three quarters of an hour.
        SkyCase{"HalfHourZone", "Asia/Kolkata", 3, 14, 2025,
                blanks("Full Moon (12:25 pm IST +/- 2 mins) (eclipse).")},
        SkyCase{"HalfHourZoneWithDaylight", "America/St_Johns", 3, 14, 2025,
                blanks("Full Moon (4:25 am NDT +/- 2 mins) (eclipse).")},
        SkyCase{"QuarterHourZone", "Asia/Kathmandu", 1, 4, 2024,
                blanks("Last Quarter Moon (9:17 am +0545 +/- 2 mins).")},
        // Southern summer is daylight-saving time.
        SkyCase{"SouthernSummer", "Australia/Sydney", 1, 11, 2024,
                blanks("New Moon (10:57 pm AEDT +/- 2 mins).")},
        SkyCase{"SouthernSummerHalfHour", "Australia/Adelaide", 1, 11, 2024,
                blanks("New Moon (10:27 pm ACDT +/- 2 mins).")},
        // Zones without daylight saving: Sao Paulo since 2019, Tokyo.
        SkyCase{"DaylightSavingDropped", "America/Sao_Paulo", 1, 25, 2024,
                blanks("Full Moon (2:53 pm -03 +/- 2 mins).")},
        SkyCase{"NoDaylightZone", "Asia/Tokyo", 3, 14, 2025,
                blanks("Full Moon (3:55 pm JST +/- 2 mins) (eclipse).")},
        SkyCase{"UniversalTime", "UTC", 1, 5, 1994,
                blanks("Last Quarter Moon (0:00 am UTC +/- 2 mins).")},
        // A zone name the database does not have: the C library falls back
        // to universal time and keeps the name as the abbreviation.
        SkyCase{"UnknownZone", "Nowhere/Land", 3, 14, 2025,
                blanks("Full Moon (6:55 am Nowhere +/- 2 mins) (eclipse).")},
        // A rule string with daylight saving but no switch days takes the C
        // library's default ones; 23:32 standard time on April 3, 2011 is
        // 0:32 daylight time on the 4th, and shows only there.
        SkyCase{"RuleStringDefaultSwitchDays", "JST-9JDT", 4, 4, 2011,
                blanks("New Moon (0:32 am JDT +/- 2 mins).")},
        SkyCase{"RuleStringDefaultSwitchDaysEmpty", "JST-9JDT", 4, 3, 2011, ""}),
    [](const auto& info) { return info.param.name; });

// With TZ unset the zone is the system's own (the C library's /etc/localtime),
// for the heading and the lines alike: the run is the same as with TZ naming
// that file, on today's date and on a day with a phase of the moon.
TEST(SkyLinesZone, UnsetTzIsTheSystemZone) {
    struct stat st;
    if (stat("/etc/localtime", &st) != 0) GTEST_SKIP() << "no /etc/localtime";
    TempDir dir;
    for (const char* suffix : kSuffixes)
        dir.write(std::string("events.") + suffix, "3/1:unrelated\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-e"}, std::vector<std::string>{"-e", "-d", "3/14/2025"}}) {
        const auto unset = run_dudav(args, dir.path(), {{"TZ", std::nullopt}});
        const auto named = run_dudav(args, dir.path(), {{"TZ", std::string(":/etc/localtime")}});
        EXPECT_EQ(unset.out, named.out);
        EXPECT_EQ(unset.status, 0);
        EXPECT_EQ(unset.err, "");
    }
    // The day of the full moon shows it, in whatever zone the system keeps.
    const auto r = run_dudav({"-e", "-d", "3/14/2025"}, dir.path(), {{"TZ", std::nullopt}});
    EXPECT_NE(r.out.find("             Full Moon ("), std::string::npos) << r.out;
}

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
                         blanks("Full Moon (6:41 pm EST +/- 2 mins) (eclipse).") +
                         "    In 1531, from the monthly file\n\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);

    // Neither file has an entry for the day: the lines, then "<none>".
    dir.write("events.oth", "1/1:elsewhere\n");
    dir.write("events.dec", "12/1:elsewhere\n");
    r = run_dudav({"-e", "-d", "12/9/1992"}, dir.path());
    EXPECT_EQ(r.out, banner("DUDAV") + "December 9, 1992\n\nEvents today ...\n\n" +
                         blanks("Full Moon (6:41 pm EST +/- 2 mins) (eclipse).") +
                         "    <none>\n\n");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
