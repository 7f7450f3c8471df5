#pragma once
// Reports of several days: each database file read once for all of them,
// then one day's report at a time, for people (text) or programs.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "calendar/date.h"
#include "db/dbread.h"

namespace dudav {

// Which of the four sections a report holds.
struct section_switches {
    bool birthday = false;
    bool events = false;
    bool religion = false;
    bool personal = false;
};

using entry_list = std::vector<collected_entry>;

// What one day's report holds. A null list is a section (or the half of the
// events section) whose file was not found or not asked for: it is left
// out, as the one-day report leaves it out.
struct day_report {
    date day{};
    const entry_list* birthdays = nullptr;
    const entry_list* events_other = nullptr;    // events.oth
    const entry_list* events_monthly = nullptr;  // events.MMM, with the sky lines
    const entry_list* religion = nullptr;
    const entry_list* personal = nullptr;
    bool calendar_line = false;  // --dates: the day in the other calendars
};

// A season or moon-phase instant of the reported day, as its line shows it.
struct sky_instant {
    const char* name;       // "Spring Equinox", "Full Moon", ...
    int margin_minutes;     // 15 for a season, 2 for a phase of the moon
    std::int64_t ut;        // universal time, seconds since 1970, to the minute
    std::tm local;          // the local clock at that instant, zone included
    std::uint16_t eclipse;  // as the moon's phases give it: 0 none, 2 possible
};

// The eclipse note of an instant as words: null, "eclipse" or "eclipse
// possible".
const char* eclipse_note(const sky_instant& s);

// The instants whose lines the events section of the day prints, in order.
std::vector<sky_instant> sky_instants(date day);

// The database files of a report of n_days from first_day: each is found
// once and read once, when the first day that needs it is built; a monthly
// file is read for every day of its month in the window at once.
class days_reader {
public:
    days_reader(std::int32_t first_day, int n_days, bool mo_day_of_reported_day);

    int size() const { return window_.size(); }
    date day(int i) const { return days_[static_cast<std::size_t>(i)]; }

    // The report of day i, reading the files it needs that are not read yet.
    day_report build(int i, const section_switches& sw);

private:
    struct file_entries {
        std::string path;  // empty: not found
        bool read = false;
        std::vector<entry_list> days;
    };
    // month: 1 to 12 for a monthly file, 0 for a file of every month.
    const entry_list* entries(const std::string& name, int month, int i);

    day_window window_;
    std::vector<date> days_;
    std::map<std::string, file_entries> files_;
};

// The path of the database file being read, for diagnostics that name it;
// empty between files.
std::string& file_being_read();

// One day's report as the one-day report prints it: date heading, sections
// with their season and moon-phase lines, and the closing empty line.
void print_day_report(const day_report& r);

}  // namespace dudav
