// Whole runs with the Orthodox Easter in database lines and the date option,
// the ISO form of the date option, and the line of the day in the other
// calendars.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "calendar/gregoria.h"
#include "calendar/holidays.h"
#include "dudav/dudav.h"
#include "support/dudav_run.h"

namespace {

using testsupport::banner;
using testsupport::run_dudav;
using testsupport::TempDir;

std::string report(const std::string& heading, const std::string& sections) {
    return banner("DUDAV") + heading + sections + "\n";
}

std::string heading_of(dudav::date d) {
    return std::string(dudav::gregorian_month_names[d.month - 1]) + " " + std::to_string(d.day) +
           ", " + std::to_string(d.year) + "\n";
}

const std::string orthodox_cycle =
    "JE-7:Palm Sunday\n"
    "JE-2:Holy Friday\n"
    "JE:Pascha\n"
    ":  the Resurrection\n"
    "JE+39:Ascension\n"
    "JE+49:Pentecost\n";

// 2026: Pascha on April 12, a week after the Western Easter.
TEST(JulianEaster, InDatabaseLines) {
    TempDir dir;
    dir.write("religion", orthodox_cycle + "E:Easter\n");
    struct {
        const char* day;
        const char* heading;
        std::string printed;
    } const table[] = {
        {"4/5/2026", "April 5, 2026\n", "             Palm Sunday\n             Easter\n"},
        {"4/10/2026", "April 10, 2026\n", "             Holy Friday\n"},
        {"4/12/2026", "April 12, 2026\n", "             Pascha\n                 the Resurrection\n"},
        {"5/21/2026", "May 21, 2026\n", "             Ascension\n"},
        {"5/31/2026", "May 31, 2026\n", "             Pentecost\n"},
        {"4/20/2025", "April 20, 2025\n", "             Pascha\n                 the Resurrection\n"
                                            "             Easter\n"},
    };
    for (const auto& t : table) {
        const auto r = run_dudav({"-r", "-d", t.day}, dir.path());
        EXPECT_EQ(r.err, "") << t.day;
        EXPECT_EQ(r.status, 0) << t.day;
        EXPECT_EQ(r.out, report(t.heading, "\nReligious events today ...\n\n" + t.printed)) << t.day;
    }
}

// With the date option JE names the Orthodox Easter of the clock's year.
TEST(JulianEaster, WithTheDateOption) {
    TempDir dir;
    const std::time_t now = std::time(nullptr);
    const auto year = static_cast<std::int16_t>(std::localtime(&now)->tm_year + 1900);
    for (const auto& [expr, offset] : std::vector<std::pair<std::string, int>>{{"JE", 0}, {"JE+49", 49}}) {
        const auto r = run_dudav({"-r", "-d", expr}, dir.path());
        const dudav::date want = dudav::gregorian_from_absolute(dudav::nicaean_rule_easter(year) + offset);
        EXPECT_EQ(r.err, "") << expr;
        EXPECT_EQ(r.out, report(heading_of(want), "")) << expr;
    }
    // A letter after JE is extra, an offset without its number is reported.
    const auto x = run_dudav({"-d", "JEX"}, dir.path());
    EXPECT_EQ(x.err, "Error : Extra information = 'X'\n");
    EXPECT_EQ(x.status, 1);
    EXPECT_EQ(x.out, banner("DUDAV"));
    const auto plus = run_dudav({"-d", "JE+"}, dir.path());
    EXPECT_EQ(plus.err, "Error : Number expected, encountered ''\n");
    EXPECT_EQ(plus.status, 1);
}

}  // namespace
