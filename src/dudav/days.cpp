#include "dudav/days.h"

#include <cstdio>

#include "astro/moon.h"
#include "astro/sol_equi.h"
#include "calendar/gregoria.h"
#include "dudav/dudav.h"
#include "dudav/local_clock.h"

namespace dudav {

namespace {

int season_of_month(int month) {
    switch (month) {
    case 3: return 0;
    case 6: return 1;
    case 9: return 2;
    case 12: return 3;
    default: return -1;
    }
}

}  // namespace

std::string& file_being_read() {
    static std::string path;
    return path;
}

const char* eclipse_note(const sky_instant& s) {
    return s.eclipse == 0 ? nullptr : s.eclipse == 2 ? "eclipse possible" : "eclipse";
}

std::vector<sky_instant> sky_instants(date day) {
    // The text lines of print_season_and_moon_lines are made from these, so
    // every form of the report shows the same instants.
    std::vector<sky_instant> found;
    sky_instant s{};
    const int season = season_of_month(day.month);
    if (season >= 0 &&
        local_instant(sol_equi(static_cast<std::int16_t>(season), day.year), day, s.ut, s.local)) {
        s.name = sol_equi_str[season];
        s.margin_minutes = 15;
        s.eclipse = 0;
        found.push_back(s);
    }
    const std::int32_t abs_day = absolute_from_gregorian(day);
    const std::int32_t jan1 = absolute_from_gregorian(date{1, 1, day.year});
    const double tempd = static_cast<double>(abs_day - jan1) / 365.0 + day.year;
    for (std::uint16_t i = 0; i < 4; ++i) {
        std::uint16_t eclipse = 0;
        const double jd = moon_phase(tempd, i, &eclipse);
        if (!local_instant(jd, day, s.ut, s.local)) continue;
        s.name = moon_phasestr[i];
        s.margin_minutes = 2;
        s.eclipse = eclipse;
        found.push_back(s);
    }
    return found;
}

days_reader::days_reader(std::int32_t first_day, int n_days, bool mo_day_of_reported_day)
    : window_(first_day, n_days, mo_day_of_reported_day) {
    for (int i = 0; i < n_days; ++i) days_.push_back(gregorian_from_absolute(first_day + i));
}

const entry_list* days_reader::entries(const std::string& name, int month, int i) {
    file_entries& f = files_[name];
    if (!f.read) {
        f.read = true;
        f.path = find_database(name.c_str());
        if (f.path.empty()) return nullptr;
        std::vector<bool> wanted(days_.size());
        for (std::size_t d = 0; d < days_.size(); ++d)
            wanted[d] = month == 0 || days_[d].month == month;
        f.days.resize(days_.size());
        file_being_read() = f.path;
        db_collect(f.path.c_str(), window_, wanted, f.days);
        file_being_read().clear();
    }
    if (f.path.empty()) return nullptr;
    return &f.days[static_cast<std::size_t>(i)];
}

day_report days_reader::build(int i, const section_switches& sw) {
    day_report r;
    r.day = day(i);
    const int month = r.day.month;
    const std::string suffix = mons[month - 1];
    if (sw.birthday) r.birthdays = entries("birthday." + suffix, month, i);
    if (sw.events) {
        r.events_other = entries("events.oth", 0, i);
        r.events_monthly = entries("events." + suffix, month, i);
    }
    if (sw.religion) r.religion = entries("religion", 0, i);
    if (sw.personal) r.personal = entries("personal", 0, i);
    return r;
}

namespace {

void print_entries(const entry_list& list) {
    for (const collected_entry& e : list) {
        print_entry(e.year, e.text.c_str());
        for (const std::string& c : e.continuation) print_continuation(e.year, c.c_str());
    }
}

void print_single_file_section(const entry_list* list, const char* heading) {
    if (list == nullptr) return;
    std::printf("%s", heading);
    print_entries(*list);
    if (list->empty()) std::printf("    <none>\n");
}

}  // namespace

void print_day_report(const day_report& r) {
    std::printf("%s %d, %d\n", gregorian_month_names[r.day.month - 1], r.day.day, r.day.year);
    if (r.calendar_line) print_calendar_line(stdout, r.day);
    print_single_file_section(r.birthdays, "\nBorn today ...\n\n");
    // The events section: "<none>" only when both of its files were read and
    // neither holds an entry; the sky lines only with the monthly file.
    if (r.events_other != nullptr || r.events_monthly != nullptr) {
        std::printf("\nEvents today ...\n\n");
        if (r.events_other != nullptr) print_entries(*r.events_other);
        if (r.events_monthly != nullptr) {
            print_season_and_moon_lines(stdout, r.day);
            print_entries(*r.events_monthly);
            if (r.events_other != nullptr && r.events_other->empty() && r.events_monthly->empty())
                std::printf("    <none>\n");
        }
    }
    print_single_file_section(r.religion, "\nReligious events today ...\n\n");
    print_single_file_section(r.personal, "\nPersonal events today ...\n\n");
    std::printf("\n");
}

}  // namespace dudav
