#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "calendar/date.h"
#include "calendar/day_in_calendars.h"
#include "runstate/runstate.h"

namespace dudav {

extern const char* const mons[12];
extern const char* const sol_equi_str[4];
extern const char* const moon_phasestr[4];

int is_readable_file(const char* pname);
// path receives the first readable candidate, or becomes empty.
void my_searchenv(const char* filename, const char* env, std::string& path);
// A database file found through RUVODOZE (or the default directories) and
// still readable now, or an empty string.
std::string find_database(const char* name);

// The whole run of the program; main only calls this.
int dudav_main(int argc, char** argv);
// The directories searched, in this order, when RUVODOZE is unset: the
// user's own data directory (from XDG_DATA_HOME or HOME; empty when neither
// gives an absolute path) and the bundled database directory.
std::string user_data_dir();
const char* default_data_dir();

// The season line and the moon-phase lines of the reported day (dtoday is
// the Gregorian date of today), written to out.
void print_season_and_moon_lines(std::FILE* out, date dtoday);

// The line of option --dates: the Gregorian day dtoday in the Julian, Hebrew
// and Islamic calendars, with its line end, written to out.
void print_calendar_line(std::FILE* out, date dtoday);

// Back to the state at program start (for tests and fuzzing).
void dudav_reset();

}  // namespace dudav
