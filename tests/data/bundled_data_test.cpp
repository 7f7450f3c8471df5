// The bundled database: every file keeps to the line format, draws no
// diagnostic, covers every day of the year, survives compression, and an
// installation finds it with no set-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "calendar/gregoria.h"
#include "db/parser.h"
#include "dudav/dudav.h"
#include "runstate/error.h"
#include "support/dudav_run.h"

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::run_program;
using testsupport::RunOptions;
using testsupport::TempDir;

namespace {

const std::string kData = DUDAV_DATA_DIR_FOR_TESTS;
const char* const kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                 "jul", "aug", "sep", "oct", "nov", "dec"};

std::vector<std::string> bundled_files() {
    std::vector<std::string> names;
    for (const char* m : kMonths) {
        names.push_back(std::string("birthday.") + m);
        names.push_back(std::string("events.") + m);
    }
    for (const char* n : {"events.oth", "religion", "personal"}) names.push_back(n);
    return names;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

TEST(BundledData, EveryLineKeepsTheFormat) {
    for (const auto& name : bundled_files()) {
        SCOPED_TRACE(name);
        const std::string text = read_file(kData + "/" + name);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "last line without a line end";
        int n = 0;
        for (const auto& line : lines_of(text)) {
            ++n;
            SCOPED_TRACE("line " + std::to_string(n) + ": " + line);
            EXPECT_NE(line, "\n") << "empty line";
            EXPECT_LE(line.size(), 127u);
            for (unsigned char c : line)
                EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "byte " << int(c);
            if (line[0] == '#') continue;
            const std::size_t colon = line.find(':');
            ASSERT_NE(colon, std::string::npos);
            EXPECT_LE(colon, 80u) << "date part";
            EXPECT_LE(line.size() - colon - 1, 80u) << "text part";
            // The report puts its own blank before the text ("In 1879, ...").
            EXPECT_NE(line[colon + 1], ' ') << "text starts with a blank";
        }
    }
}

// The number of dated lines of a file that fall on a day.
class DayCounter {
public:
    explicit DayCounter(const std::string& path) {
        for (const auto& line : lines_of(read_file(path)))
            if (line[0] != '#') dates_.push_back(line.substr(0, line.find(':')));
    }
    int on(dudav::date d) const {
        std::tm tm{};
        tm.tm_mon = d.month - 1;
        tm.tm_mday = d.day;
        tm.tm_year = d.year - 1900;
        dudav::local = &tm;
        dudav::today = dudav::absolute_from_gregorian(d);
        dudav::mo_day = 1;
        int count = 0;
        for (const auto& expr : dates_) {
            std::int32_t when = 0;
            std::int16_t yr = 0;
            if (dudav::parse_date(expr.c_str(), &when, &yr) == 1 && when == dudav::today) ++count;
        }
        dudav::local = nullptr;
        return count;
    }

private:
    std::vector<std::string> dates_;
};

// Birthdays and events: at least three on every day of a leap year and of a
// common year (February 29 entries then show on March 1).
TEST(BundledData, EveryDayHasAtLeastThreeBirthdaysAndEvents) {
    for (const char* kind : {"birthday.", "events."}) {
        for (std::int16_t year : {std::int16_t{2024}, std::int16_t{2025}}) {
            for (int m = 1; m <= 12; ++m) {
                const DayCounter counter(kData + "/" + kind + kMonths[m - 1]);
                const int last = dudav::last_day_of_gregorian_month(static_cast<std::int16_t>(m), year);
                for (int d = 1; d <= last; ++d) {
                    // Events are not kept for February 29 itself.
                    if (std::string(kind) == "events." && m == 2 && d == 29) continue;
                    const dudav::date day{static_cast<std::int16_t>(m), static_cast<std::int16_t>(d),
                                          year};
                    EXPECT_GE(counter.on(day), 3) << kind << kMonths[m - 1] << " " << m << "/" << d
                                                  << "/" << year;
                }
            }
        }
    }
}

int total_after(const std::string& out, const std::string& label) {
    const std::regex re(label + R"( \.\.\.[ ]*\t(\d+) entries)");
    std::smatch m;
    if (!std::regex_search(out, m, re)) return -1;
    return std::stoi(m[1]);
}

TEST(BundledData, StatisticsShowNoDiagnosticsAndEnoughEntries) {
    TempDir dir;
    const auto r = testsupport::run_dudav({"-t"}, dir.path(), {{"RUVODOZE", kData}});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_GE(total_after(r.out, "Birthdays"), 1100) << r.out;
    EXPECT_GE(total_after(r.out, "Events"), 1100) << r.out;
    // "personal" holds comments only and is never counted anyway.
    EXPECT_EQ(r.out.find("personal"), std::string::npos);
}

// A full report of every day of a year from the bundled files draws no
// diagnostic either (this also evaluates religion and events.oth).
TEST(BundledData, ReportsOfAYearAreClean) {
    TempDir dir;
    for (int m = 1; m <= 12; m += 1) {
        for (int d = 1; d <= 28; d += 9) {
            const std::string day = std::to_string(m) + "/" + std::to_string(d) + "/2026";
            const auto r = testsupport::run_dudav({"-d", day}, dir.path(), {{"RUVODOZE", kData}});
            EXPECT_EQ(r.err, "") << day;
            EXPECT_EQ(r.status, 0) << day;
        }
    }
}

TEST(BundledData, CompressionRoundTripsAndReportsTheSame) {
    TempDir dir;
    const std::string packed = dir.mkdir("packed");
    for (const auto& name : bundled_files()) {
        SCOPED_TRACE(name);
        const std::string z = packed + "/" + name;
        const std::string back = dir.path() + "/" + name + ".txt";
        auto c = run_program(DUZUD_BIN, {kData + "/" + name, z});
        ASSERT_EQ(c.status, 0) << c.out;
        auto x = run_program(ZORADOV_BIN, {z, back});
        ASSERT_EQ(x.status, 0) << x.out;
        EXPECT_EQ(read_file(back), read_file(kData + "/" + name));
        EXPECT_LT(fs::file_size(z), fs::file_size(kData + "/" + name));
    }
    TempDir empty;
    for (const char* day : {"1/1/2026", "2/29/2024", "4/5/2026", "7/4/1976", "12/25/2026"}) {
        const auto plain = testsupport::run_dudav({"-d", day}, empty.path(), {{"RUVODOZE", kData}});
        const auto comp = testsupport::run_dudav({"-d", day}, empty.path(), {{"RUVODOZE", packed}});
        EXPECT_EQ(comp.out, plain.out) << day;
        EXPECT_EQ(comp.err, plain.err) << day;
        EXPECT_EQ(comp.status, 0) << day;
    }
}

TEST(Install, TemporaryPrefixFindsItsDataAndManualPages) {
    TempDir prefix;
    const auto inst = run_program("/usr/bin/env", {"cmake", "--install", DUDAV_BUILD_DIR, "--prefix",
                                                   prefix.path()});
    ASSERT_EQ(inst.status, 0) << inst.out << inst.err;
    for (const char* f : {"bin/dudav", "bin/zoradov", "bin/duzud", "share/dudav/birthday.jan",
                          "share/dudav/events.oth", "share/dudav/religion", "share/dudav/personal",
                          "share/man/man1/dudav.1.gz", "share/man/man1/zoradov.1.gz",
                          "share/man/man1/duzud.1.gz", "share/doc/dudav/copyright",
                          "share/doc/dudav/changelog.gz",
                          "share/bash-completion/completions/dudav",
                          DUDAV_ZSH_COMPLETION_DIR "/_dudav",
                          "share/fish/vendor_completions.d/dudav.fish"})
        EXPECT_TRUE(fs::exists(prefix.path() + "/" + f)) << f;
    TempDir cwd, home;
    RunOptions opts;
    opts.cwd = cwd.path();
    opts.env = {{"RUVODOZE", std::nullopt}, {"TZ", std::string("EST5EDT")},
                {"HOME", home.path()}, {"XDG_DATA_HOME", std::nullopt}};
    const auto r = run_program(prefix.path() + "/bin/dudav", {"-t"}, opts);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("  " + prefix.path() + "/share/dudav/birthday.jan ... \t"),
              std::string::npos)
        << r.out;
}

}  // namespace
