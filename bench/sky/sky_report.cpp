// How close the printed clock times of the season and moon-phase lines are
// to the true instants: runs a dudav program over the days of every instant
// in the reference table and prints, zone by zone, the share of phase times
// within 2 minutes of the true minute and the largest errors.
//
//   sky_report [--dudav PATH] [--reference FILE] [--step N]
//
// The thirteen zones over 2020 to 2030, then universal time over 1900 to
// 2100. --step N measures every N-th instant only (quicker, rougher).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "sky_accuracy.h"

namespace {

void print_row(const char* label, const sky::figures& f) {
    std::printf("%-20s %6ld %5ld %5ld %6ld %7.2f%% %6.2f %4ld %5ld %6.2f %4ld %5ld\n", label,
                f.instants, f.missing, f.repeated, f.phases, f.phase_share_within_2(),
                f.max_phase_error, f.phases_over_5, f.seasons, f.max_season_error,
                f.seasons_over_15, f.stray_lines);
}

void print_head() {
    std::printf("%-20s %6s %5s %5s %6s %8s %6s %4s %5s %6s %4s %5s\n", "zone", "inst", "none",
                "twice", "phases", "<=2 min", "max", ">5", "seas", "max", ">15", "stray");
}

sky::figures run(const std::vector<sky::ref_instant>& table, const char* tz, int first, int last,
                 int step, const std::string& dudav, const std::string& dir) {
    setenv("TZ", tz, 1);
    tzset();
    return sky::measure(table, first, last, step, sky::program_lines(dudav, tz, dir));
}

}  // namespace

int main(int argc, char** argv) {
    std::string dudav = DUDAV_BIN;
    std::string reference = SKY_REFERENCE;
    int step = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--dudav") == 0)
            dudav = argv[i + 1];
        else if (std::strcmp(argv[i], "--reference") == 0)
            reference = argv[i + 1];
        else if (std::strcmp(argv[i], "--step") == 0)
            step = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr,
                         "usage: sky_report [--dudav PATH] [--reference FILE] [--step N]\n");
            return 2;
        }
    }
    // The program runs in a directory of its own, so a relative path would
    // no longer name it.
    char* absolute = realpath(dudav.c_str(), nullptr);
    if (absolute == nullptr) {
        std::fprintf(stderr, "no program %s\n", dudav.c_str());
        return 1;
    }
    dudav = absolute;
    std::free(absolute);
    const std::vector<sky::ref_instant> table = sky::read_reference(reference);
    if (table.empty()) return 1;
    char dir[] = "/tmp/sky_report.XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }

    std::printf("%s against %s\n", dudav.c_str(), reference.c_str());
    std::printf(
        "inst: instants; none/twice: printed on no day / on two days;\n"
        "<=2 min: phases within 2 minutes of the true minute; max: largest\n"
        "error in minutes; >5, >15: phases, seasons beyond 5 and 15 minutes;\n"
        "stray: lines of no instant.\n\n2020 to 2030\n");
    print_head();
    sky::figures all;
    for (const char* tz : sky::measured_zones) {
        const sky::figures f = run(table, tz, 2020, 2030, step, dudav, dir);
        print_row(tz, f);
        all.add(f);
    }
    print_row("all zones", all);

    std::printf("\n1900 to 2100\n");
    print_head();
    print_row("UTC", run(table, "UTC", 1900, 2100, step, dudav, dir));

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
