#pragma once
// Measures the clock times of the season and moon-phase lines against a
// reference table of the true instants (universal time): for every instant
// of a span of years, the lines printed on the days around its local date
// in the zone in TZ are read back and compared with the instant on the local
// clock of the zone database.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calendar/date.h"

namespace sky {

// One reference instant: kind 0 to 3 the phases from new moon to last
// quarter, 4 to 7 the seasons from the March equinox on; the time in seconds
// since 1970-01-01 0:00 universal time.
struct ref_instant {
    int kind;
    std::int64_t ut;
    int year;  // of universal time
};

// The zones measured over 2020 to 2030: daylight saving in either
// hemisphere, by rule string and from the zone database, none, dropped
// (Sao Paulo since 2019), and half- and quarter-hour offsets.
inline constexpr const char* measured_zones[13] = {"EST5EDT",
                                                   "America/New_York",
                                                   "America/Los_Angeles",
                                                   "Europe/Berlin",
                                                   "Europe/London",
                                                   "Australia/Sydney",
                                                   "Asia/Kolkata",
                                                   "America/Sao_Paulo",
                                                   "Asia/Tokyo",
                                                   "America/St_Johns",
                                                   "Australia/Adelaide",
                                                   "Asia/Kathmandu",
                                                   "UTC"};

// The table as bench/sky/make_reference.py writes it; an unreadable or
// damaged table is reported on standard error and gives an empty vector.
std::vector<ref_instant> read_reference(const std::string& path);

// The season and moon-phase lines printed for one reported day, each ending
// in a newline (anything else in the text is ignored).
using day_lines = std::function<std::string(dudav::date)>;

struct figures {
    long instants = 0;             // reference instants measured
    long missing = 0;              // printed on no day
    long repeated = 0;             // printed on more than one day
    long phases = 0;               // phases printed once
    long phases_within_2 = 0;      // ... within 2 minutes of the true minute
    long phases_over_5 = 0;        // ... more than 5 minutes from the true time
    double max_phase_error = 0.0;  // minutes, from the true time to the second
    long seasons = 0;
    long seasons_over_15 = 0;
    double max_season_error = 0.0;
    long stray_lines = 0;  // lines naming an instant the table lacks near that day

    void add(const figures& o);
    double phase_share_within_2() const {
        return phases == 0
                   ? 0.0
                   : 100.0 * static_cast<double>(phases_within_2) / static_cast<double>(phases);
    }
};

// The instants whose universal time falls in [first_year, last_year],
// every step-th of them (step 1: all), measured in the zone of the
// process's TZ (set it and call tzset() first).
figures measure(const std::vector<ref_instant>& table, int first_year, int last_year, int step,
                const day_lines& lines);

// The lines as a dudav program prints them with -e for the day, run in a
// directory of empty monthly events files, with TZ set to tz.
day_lines program_lines(const std::string& dudav_path, const std::string& tz,
                        const std::string& work_dir);

}  // namespace sky
