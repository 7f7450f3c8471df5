// The season and moon-phase lines over every day from 1990 to 2030: each
// equinox, solstice and principal phase of the moon must show on the day its
// local clock reading falls on, once, with the reading as the report prints
// it. The instants are enumerated here straight from the astronomy modules
// and turned into clock readings by plain arithmetic on Julian Days, so the
// driver's chain of calendar conversions is checked against a second route.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "astro/moon.h"
#include "astro/sol_equi.h"
#include "calendar/gregoria.h"
#include "dudav/dudav.h"

namespace {

using dudav::absolute_from_gregorian;
using dudav::date;
using dudav::gregorian_from_absolute;
using dudav::kday_on_or_before;

// Julian Day of the midnight that starts absolute day 0.
constexpr double kJdOfDayZero = 1721424.5;
constexpr double kLunationsPerYear = 12.3685;

const char* const kSeasonNames[4] = {"Spring Equinox", "Summer Solstice", "Fall Equinox",
                                     "Winter Solstice"};
const char* const kPhaseNames[4] = {"New Moon", "First Quarter Moon", "Full Moon",
                                    "Last Quarter Moon"};

std::int32_t day_of(int month, int day, int year) {
    return absolute_from_gregorian(date{static_cast<std::int16_t>(month),
                                        static_cast<std::int16_t>(day),
                                        static_cast<std::int16_t>(year)});
}

std::string date_text(std::int32_t day) {
    const date g = gregorian_from_absolute(day);
    return std::to_string(g.month) + "/" + std::to_string(g.day) + "/" + std::to_string(g.year);
}

// Ephemeris minus universal time in minutes, the same quadratic the report
// uses, evaluated for the reported year.
double delta_t_minutes(int year) {
    const double t = (year - 1900.0) / 100.0;
    return (t * 1.2053 + 0.41) + (t * 0.4992) * t;
}

// The first Sunday of April and the last Sunday of October; the days
// strictly between them keep daylight-saving time.
struct Window {
    std::int32_t start;
    std::int32_t end;
};

Window window_of(int year) {
    return {kday_on_or_before(day_of(4, 7, year), 0), kday_on_or_before(day_of(10, 31, year), 0)};
}

bool inside_window(std::int32_t day) {
    const Window w = window_of(gregorian_from_absolute(day).year);
    return w.start < day && day < w.end;
}

// A clock reading: the absolute day and the seconds since its midnight.
struct Reading {
    std::int32_t day;
    double seconds;
};

int zone_hours() { return static_cast<int>(timezone / 3600); }

Reading standard_reading(double jd_et, int delta_t_year) {
    const double x =
        jd_et - delta_t_minutes(delta_t_year) / 1440.0 - zone_hours() / 24.0 - kJdOfDayZero;
    const double whole = std::floor(x);
    return {static_cast<std::int32_t>(whole), (x - whole) * 86400.0};
}

struct Instant {
    bool season;
    int index;  // season number or phase number
    double jd;  // ephemeris time
    std::uint16_t eclipse;
    std::int32_t standard_day;  // local standard date

    const char* name() const { return season ? kSeasonNames[index] : kPhaseNames[index]; }
};

int year_of_jd(double jd) {
    return gregorian_from_absolute(static_cast<std::int32_t>(std::floor(jd - kJdOfDayZero))).year;
}

// Every season start and every principal phase from 1989 to 2031. Phases are
// asked for by exact lunation number, so none is skipped or repeated here
// whatever the report's choice of the nearest lunation does.
std::vector<Instant> all_instants() {
    std::vector<Instant> v;
    for (int y = 1989; y <= 2031; ++y)
        for (int i = 0; i < 4; ++i) {
            const double jd =
                dudav::sol_equi(static_cast<std::int16_t>(i), static_cast<std::int16_t>(y));
            v.push_back({true, i, jd, 0, standard_reading(jd, y).day});
        }
    const int first_k = static_cast<int>((1989 - 1900) * kLunationsPerYear);
    const int last_k = static_cast<int>((2032 - 1900) * kLunationsPerYear);
    double previous = 0.0;
    for (int k = first_k; k <= last_k; ++k)
        for (int p = 0; p < 4; ++p) {
            std::uint16_t eclipse = 9;
            const double year = 1900.0 + (k + 0.25 * p) / kLunationsPerYear;
            const double jd = dudav::moon_phase(year, static_cast<std::uint16_t>(p), &eclipse);
            // Consecutive principal phases are five to ten days apart; anything
            // else means the lunation asked for was not the one returned.
            if (previous != 0.0) {
                EXPECT_GT(jd - previous, 5.0) << "lunation " << k << " phase " << p;
                EXPECT_LT(jd - previous, 10.0) << "lunation " << k << " phase " << p;
            }
            previous = jd;
            v.push_back({false, p, jd, eclipse, standard_reading(jd, year_of_jd(jd)).day});
        }
    return v;
}

// The day the instant belongs to on the local wall clock: daylight-saving
// time is taken when the instant's own standard date lies inside the window.
std::int32_t wall_clock_day(const Instant& in) {
    Reading r = standard_reading(in.jd, year_of_jd(in.jd));
    if (daylight != 0 && inside_window(r.day) && r.seconds + 3600.0 >= 86400.0) ++r.day;
    return r.day;
}

// The line the report must print for an instant on a reported day: the
// reported day decides daylight-saving time and the year of the time-scale
// correction; the clock is truncated to the second, then rounded to the
// minute, and hours above 12 (only those) take "pm".
std::string expected_line(const Instant& in, std::int32_t reported) {
    const bool dst = daylight != 0 && inside_window(reported);
    const Reading r = standard_reading(in.jd, gregorian_from_absolute(reported).year);
    const double seconds = r.seconds + (r.day - reported) * 86400.0 + (dst ? 3600.0 : 0.0);
    const long whole = static_cast<long>(std::floor(seconds));
    const long minutes = whole / 60 + (whole % 60 > 29 ? 1 : 0);
    const long h = minutes / 60;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%ld:%02ld %s", h > 12 ? h - 12 : h, minutes % 60,
                  h > 12 ? "pm" : "am");
    std::string line = std::string(13, ' ') + in.name() + " (" + clock + " " + tzname[dst ? 1 : 0];
    if (in.season) return line + " +/- 15 mins).\n";
    line += " +/- 2 mins)";
    if (in.eclipse == 1) line += " (eclipse)";
    if (in.eclipse == 2) line += " (eclipse possible)";
    return line + ".\n";
}

// What the driver prints for one reported day, with the globals set the way
// start-up and the date option leave them.
std::string lines_of_day(std::int32_t day) {
    static std::tm tm_day{};
    const date g = gregorian_from_absolute(day);
    tm_day.tm_year = g.year - 1900;
    tm_day.tm_mon = g.month - 1;
    tm_day.tm_mday = g.day;
    dudav::today = day;
    dudav::local = &tm_day;
    const Window w = window_of(g.year);
    dudav::start_dst = w.start;
    dudav::end_dst = w.end;
    char* buf = nullptr;
    std::size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    dudav::print_season_and_moon_lines(f, g);
    std::fclose(f);
    std::string s(buf, len);
    std::free(buf);
    return s;
}

void use_zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

// An instant the report does not print exactly once, on its wall-clock day.
struct Oddity {
    std::string name;
    std::string wall_clock_day;
    std::string printed_on;  // the days it is printed on, blank-separated

    bool operator==(const Oddity&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Oddity& o) {
    return os << o.name << " of " << o.wall_clock_day << " printed on [" << o.printed_on << "]";
}

struct SweepCase {
    const char* tz;
    std::vector<Oddity> oddities;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.tz; }

class Sweep : public ::testing::TestWithParam<SweepCase> {
protected:
    void TearDown() override {
        use_zone("EST5EDT");
        dudav::dudav_reset();
    }
};

TEST_P(Sweep, EveryInstantOnItsDayOnce) {
    use_zone(GetParam().tz);
    const std::vector<Instant> instants = all_instants();
    // Instants by kind and local standard date, to name the one a line shows.
    std::multimap<std::pair<int, std::int32_t>, std::size_t> by_day;
    for (std::size_t n = 0; n < instants.size(); ++n) {
        const Instant& in = instants[n];
        by_day.emplace(std::make_pair((in.season ? 4 : 0) + in.index, in.standard_day), n);
    }

    const std::int32_t first = day_of(1, 1, 1990);
    const std::int32_t last = day_of(12, 31, 2030);
    std::vector<std::vector<std::int32_t>> printed(instants.size());
    int season_lines = 0;
    for (std::int32_t day = first; day <= last; ++day) {
        std::istringstream lines(lines_of_day(day));
        std::string line;
        std::string expected_day;
        std::string got_day;
        int previous_order = -2;
        while (std::getline(lines, line)) {
            got_day += line + "\n";
            const std::size_t open = line.find(" (");
            ASSERT_NE(open, std::string::npos) << date_text(day) << ": " << line;
            const std::string name = line.substr(13, open - 13);
            int kind = -1;
            for (int i = 0; i < 4; ++i) {
                if (name == kSeasonNames[i]) kind = 4 + i;
                if (name == kPhaseNames[i]) kind = i;
            }
            ASSERT_NE(kind, -1) << date_text(day) << ": " << line;
            // The season comes first, then the phases from new moon to last
            // quarter.
            const int order = kind >= 4 ? -1 : kind;
            ASSERT_GT(order, previous_order) << date_text(day) << ": " << line;
            previous_order = order;
            std::vector<std::size_t> match;
            for (std::int32_t near = day - 1; near <= day + 1; ++near) {
                const auto [lo, hi] = by_day.equal_range({kind, near});
                for (auto it = lo; it != hi; ++it) match.push_back(it->second);
            }
            ASSERT_EQ(match.size(), 1u) << date_text(day) << ": no single instant for " << line;
            printed[match.front()].push_back(day);
            expected_day += expected_line(instants[match.front()], day);
            if (kind >= 4) ++season_lines;
        }
        ASSERT_EQ(got_day, expected_day) << date_text(day);
    }
    // Four seasons a year for 41 years, none at the edges of the range.
    EXPECT_EQ(season_lines, 4 * 41);

    std::vector<Oddity> found;
    for (std::size_t n = 0; n < instants.size(); ++n) {
        const std::int32_t wall = wall_clock_day(instants[n]);
        // Instants next to either end of the range may print outside it.
        if (wall <= first || wall >= last) continue;
        if (printed[n] == std::vector<std::int32_t>{wall}) continue;
        std::string on;
        for (std::int32_t d : printed[n]) on += (on.empty() ? "" : " ") + date_text(d);
        found.push_back({instants[n].name(), date_text(wall), on});
    }
    EXPECT_EQ(found, GetParam().oddities);
}

// Daylight saving follows the reported day, so an instant in the last hour of
// a standard-time evening moves only when the next day is a daylight-saving
// day: at 23:xx on the April switch Sunday it shows that evening in standard
// time and again on Monday at 0:xx daylight time; at 23:xx on the Saturday
// before the October switch it belongs to 0:xx on the switch Sunday but shows
// on neither day. With the default zone no instant from 1990 to 2030 falls in
// either hour; nine hours east of Greenwich, with the same window, one does
// each. The report's choice of the lunation nearest to the reported day never
// skips or repeats a phase in these years.
INSTANTIATE_TEST_SUITE_P(
    Zones, Sweep,
    ::testing::Values(SweepCase{"EST5EDT", {}},
                      SweepCase{"JST-9JDT",
                                {{"Full Moon", "10/27/1996", ""},
                                 {"New Moon", "4/3/2011", "4/3/2011 4/4/2011"}}},
                      SweepCase{"EST5", {}}),
    [](const auto& info) {
        std::string s = info.param.tz;
        for (char& c : s)
            if (c == '-') c = 'm';
        return s;
    });

}  // namespace
