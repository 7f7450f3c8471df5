// The bundled database: every file keeps to the line format, draws no
// diagnostic, covers every day of the year, survives compression, and an
// installation finds it with no set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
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

// The directory is a macro set by the build, so the tests read the data files in place whatever
// the working directory is.
const std::string kData = DUDAV_DATA_DIR_FOR_TESTS;
// Both the file name suffixes and the month order: index m - 1 belongs to month m.
const char* const kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                 "jul", "aug", "sep", "oct", "nov", "dec"};

// Gives 27 names: two for each month and three without a month. A new data file has to be added
// here, or the format and compression tests pass it by.
std::vector<std::string> bundled_files() {
    std::vector<std::string> names;
    for (const char* m : kMonths) {
        names.push_back(std::string("birthday.") + m);
        names.push_back(std::string("events.") + m);
    }
    for (const char* n : {"events.oth", "religion", "personal"}) names.push_back(n);
    return names;
}

// Each line keeps its '\n', and a last line without one is returned as it is. No element is ever
// empty, which is why callers may read line[0] unchecked; an empty text gives no lines at all.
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
            // The limit includes the line end, so a line holds at most 126 characters before its
            // '\n'.
            EXPECT_LE(line.size(), 127u);
            // The byte is taken as unsigned so that values from 128 up are reported as such and
            // not as negative numbers.
            for (unsigned char c : line)
                EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "byte " << int(c);
            if (line[0] == '#') continue;
            const std::size_t colon = line.find(':');
            // Ends the test here, because the column checks below would compute with npos.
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
    // Keeps the part before the first colon of each line that is not a comment; the texts are
    // dropped since only the dates are evaluated.
    explicit DayCounter(const std::string& path) {
        for (const auto& line : lines_of(read_file(path)))
            if (line[0] != '#') dates_.push_back(line.substr(0, line.find(':')));
    }
    // Evaluates the date expressions through the program's own parser, as if the report day were
    // d. The parser works from globals, so these are set first, and two calls must not overlap.
    int on(dudav::date d) const {
        std::tm tm{};
        tm.tm_mon = d.month - 1;
        tm.tm_mday = d.day;
        // std::tm counts months from 0 and years from 1900: January 2024 is stored as 0 and 124.
        tm.tm_year = d.year - 1900;
        dudav::local = &tm;
        dudav::today = dudav::absolute_from_gregorian(d);
        dudav::mo_day = 1;
        int count = 0;
        for (const auto& expr : dates_) {
            std::int32_t when = 0;
            std::int16_t yr = 0;
            // A line counts when the parser returns 1 and the resulting day is the report day
            // itself; a date that parses but falls on another day does not.
            if (dudav::parse_date(expr.c_str(), &when, &yr) == 1 && when == dudav::today) ++count;
        }
        // tm lives on this stack frame, so the global pointer must not outlive the call.
        dudav::local = nullptr;
        return count;
    }

private:
    std::vector<std::string> dates_;
};

// Birthdays and events: at least three on every day of a leap year and of a
// common year (February 29 entries then show on March 1), February 29 itself
// included.
TEST(BundledData, EveryDayHasAtLeastThreeBirthdaysAndEvents) {
    for (const char* kind : {"birthday.", "events."}) {
        for (std::int16_t year : {std::int16_t{2024}, std::int16_t{2025}}) {
            for (int m = 1; m <= 12; ++m) {
                // The counter holds one month's file, so each month has to reach three from its
                // own entries, March 1 included.
                const DayCounter counter(kData + "/" + kind + kMonths[m - 1]);
                const int last =
                    dudav::last_day_of_gregorian_month(static_cast<std::int16_t>(m), year);
                for (int d = 1; d <= last; ++d) {
                    const dudav::date day{static_cast<std::int16_t>(m),
                                          static_cast<std::int16_t>(d), year};
                    EXPECT_GE(counter.on(day), 3)
                        << kind << kMonths[m - 1] << " " << m << "/" << d << "/" << year;
                }
            }
        }
    }
}

// Lines without a colon are left out, because text_of and the date cuts depend on finding one.
std::vector<std::string> dated_lines_of(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& line : lines_of(read_file(kData + "/" + name)))
        if (line[0] != '#' && line.find(':') != std::string::npos) out.push_back(line);
    return out;
}

// Takes the text after the first colon, so later colons stay part of it, and drops the line end.
std::string text_of(const std::string& line) {
    std::string t = line.substr(line.find(':') + 1);
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t;
}

// A birth is a Gregorian date: a J date would print the Julian day in the
// Julian year of the report, late by ten to thirteen days and often in the
// month whose file is not read. And no one is born twice.
TEST(BundledData, BirthsAreGregorianAndNamedOnce) {
    std::map<std::string, std::string> seen;
    // Allows a minus sign before the year and one to four digits. The whole date part must match,
    // so any prefix letter or weekday form is refused.
    const std::regex plain_date(R"(\d{1,2}/\d{1,2}/-?\d{1,4})");
    for (const char* m : kMonths) {
        const std::string file = std::string("birthday.") + m;
        for (const auto& line : dated_lines_of(file)) {
            SCOPED_TRACE(file + ": " + line);
            const std::string date = line.substr(0, line.find(':'));
            EXPECT_TRUE(std::regex_match(date, plain_date)) << "not a plain month/day/year";
            const std::string text = text_of(line);
            const std::string name = text.substr(0, text.find(','));
            // emplace leaves an existing entry alone, so on a repeated name fresh is false and
            // it->second is the earlier line, shown in the message.
            const auto [it, fresh] = seen.emplace(name, line);
            EXPECT_TRUE(fresh) << "also " << it->second;
        }
    }
}

// Where an entry belongs, by the first word or phrase of regions.txt met in
// its text (for a birthday, in the text after the name).
class Regions {
public:
    Regions() {
        // The word list is looked up beside this source file by the path the compiler recorded, so
        // that path must still lead to the source tree when the test runs.
        const std::string path = (fs::path(__FILE__).parent_path() / "regions.txt").string();
        for (const auto& line : lines_of(read_file(path))) {
            if (line[0] == '#' || line == "\n") continue;
            std::istringstream in(line);
            // The first word of a line is the region and the others form the phrase: a line "US
            // African American" would map the two-word phrase to US. If a phrase is listed twice,
            // the later line wins.
            std::string region, word;
            in >> region;
            std::vector<std::string> phrase;
            while (in >> word) phrase.push_back(word);
            // The longest phrase limits how many words are tried at each position of a text.
            longest_ = std::max(longest_, phrase.size());
            regions_[phrase] = region;
        }
    }
    // Returns the region of the earliest matching phrase, or an empty string when nothing matches.
    // Matching is by whole words and is case-sensitive.
    std::string of(const std::string& text) const {
        std::vector<std::string> words;
        std::string word;
        // The added blank closes the last word. Anything but a letter separates words, so
        // "Lebanese-American" becomes two words and "Japan's" becomes "Japan" and "s".
        for (char c : text + ' ') {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        // The position decides first, then the length: at each word the longest phrase is tried
        // before shorter ones, so a listed "South African" is met before a plain "African" one
        // word later.
        for (std::size_t i = 0; i < words.size(); ++i)
            for (std::size_t n = std::min(longest_, words.size() - i); n > 0; --n) {
                const auto f = regions_.find({words.begin() + i, words.begin() + i + n});
                // A phrase marked "--" gives no region; the search goes on with shorter phrases at
                // the same word and then with the next word.
                if (f != regions_.end() && f->second != "--") return f->second;
            }
        return "";
    }

private:
    std::map<std::vector<std::string>, std::string> regions_;
    std::size_t longest_ = 0;
};

// Pins the matching order with the real word list. In the Vimy Ridge line "Canadian" decides
// although "France" follows, and the Bitcoin line must stay unplaced.
TEST(BundledData, RegionWordsReadAsMeant) {
    const Regions r;
    const std::pair<const char*, const char*> cases[] = {
        {"American actor", "US"},
        {"Lebanese-American poet", "OUT"},
        {"first African American to win an Oscar", "US"},
        {"South African golfer", "OUT"},
        {"New Zealand film director", "OUT"},
        {"Japan's fleet destroys Russia's at Tsushima", "OUT"},
        {"Canadian troops storm Vimy Ridge, France", "NA"},
        {"English novelist", "EU"},
        {"The first block of the Bitcoin blockchain is mined", ""},
    };
    for (const auto& [text, region] : cases) EXPECT_EQ(r.of(text), region) << text;
}

// The world in the almanac: at most a quarter of the birthdays and a fifth of
// the events American, and at least 30 % of each from Asia, Africa, Latin
// America, Oceania and the Middle East.
TEST(BundledData, BirthdaysAndEventsComeFromTheWholeWorld) {
    const Regions regions;
    for (const char* kind : {"birthday.", "events."}) {
        std::vector<std::string> files;
        for (const char* m : kMonths) files.push_back(std::string(kind) + m);
        // events.oth counts towards the events, but there is no such extra file for birthdays.
        if (std::string(kind) == "events.") files.push_back("events.oth");
        std::map<std::string, int> count;
        int total = 0;
        for (const auto& file : files)
            for (const auto& line : dated_lines_of(file)) {
                std::string text = text_of(line);
                // Cuts off the name, so that a surname which is also a listed word does not place
                // the person.
                if (std::string(kind) == "birthday.") text = text.substr(text.find(',') + 1);
                ++count[regions.of(text)];
                ++total;
            }
        SCOPED_TRACE(std::string(kind) + " " + std::to_string(total) + " entries, " +
                     std::to_string(count["US"]) + " American, " + std::to_string(count["OUT"]) +
                     " from outside Europe and North America, " + std::to_string(count[""]) +
                     " unplaced");
        // The limits scale with the total: 1200 birthdays allow 300 American ones and need 360
        // from outside Europe and North America.
        const double us_cap = std::string(kind) == "birthday." ? 0.25 : 0.20;
        EXPECT_LE(count["US"], us_cap * total);
        EXPECT_GE(count["OUT"], 0.30 * total);
        // Every birthday names a nationality or country (the house style);
        // events often say only what happened.
        EXPECT_LE(count[""], (std::string(kind) == "birthday." ? 0 : 0.20) * total);
    }
}

// Picks the number out of a statistics line made of the label, three dots, optional blanks, a tab
// and the count. A missing line gives -1, which fails the minimum in the caller instead of
// throwing.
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
        // Takes days 1, 10, 19 and 28 of each month, 48 runs in all; 28 is the highest day that
        // every month has.
        for (int d = 1; d <= 28; d += 9) {
            const std::string day = std::to_string(m) + "/" + std::to_string(d) + "/2026";
            const auto r = testsupport::run_dudav({"-d", day}, dir.path(), {{"RUVODOZE", kData}});
            EXPECT_EQ(r.err, "") << day;
            EXPECT_EQ(r.status, 0) << day;
        }
    }
}

// Packs each file with one program and unpacks it with the other, expecting the same bytes back
// and a smaller packed file. Then it reports from the plain and the packed directory and expects
// equal output, so reading packed files must not change a report.
TEST(BundledData, CompressionRoundTripsAndReportsTheSame) {
    TempDir dir;
    const std::string packed = dir.mkdir("packed");
    for (const auto& name : bundled_files()) {
        SCOPED_TRACE(name);
        const std::string z = packed + "/" + name;
        const std::string back = dir.path() + "/" + name + ".txt";
        auto c = run_program(DUZUD_BIN, {kData + "/" + name, z});
        // Stops at the first failure, since unpacking and comparing need the file this step
        // writes.
        ASSERT_EQ(c.status, 0) << c.out;
        auto x = run_program(ZORADOV_BIN, {z, back});
        ASSERT_EQ(x.status, 0) << x.out;
        EXPECT_EQ(read_file(back), read_file(kData + "/" + name));
        EXPECT_LT(fs::file_size(z), fs::file_size(kData + "/" + name));
    }
    // The reports run in a fresh directory, away from the unpacked copies left in dir.
    TempDir empty;
    // The days include a leap day and Easter Sunday 2026, April 5, so movable dates are compared
    // as well as fixed ones.
    for (const char* day : {"1/1/2026", "2/29/2024", "4/5/2026", "7/4/1976", "12/25/2026"}) {
        const auto plain = testsupport::run_dudav({"-d", day}, empty.path(), {{"RUVODOZE", kData}});
        const auto comp = testsupport::run_dudav({"-d", day}, empty.path(), {{"RUVODOZE", packed}});
        EXPECT_EQ(comp.out, plain.out) << day;
        EXPECT_EQ(comp.err, plain.err) << day;
        EXPECT_EQ(comp.status, 0) << day;
    }
}

// Needs a finished build in DUDAV_BUILD_DIR, because the install step copies what is there. The
// temporary prefix then stands in for a system directory and is removed from any path fixed in
// advance.
TEST(Install, TemporaryPrefixFindsItsDataAndManualPages) {
    TempDir prefix;
    // Running through env finds cmake on the PATH, so no fixed location is needed.
    const auto inst = run_program(
        "/usr/bin/env", {"cmake", "--install", DUDAV_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(inst.status, 0) << inst.out << inst.err;
    for (const char* f :
         {"bin/dudav", "bin/zoradov", "bin/duzud", "share/dudav/birthday.jan",
          "share/dudav/events.oth", "share/dudav/religion", "share/dudav/personal",
          "share/man/man1/dudav.1.gz", "share/man/man1/zoradov.1.gz", "share/man/man1/duzud.1.gz",
          "share/doc/dudav/copyright", "share/doc/dudav/changelog.gz",
          "share/bash-completion/completions/dudav", DUDAV_ZSH_COMPLETION_DIR "/_dudav",
          "share/fish/vendor_completions.d/dudav.fish"})
        EXPECT_TRUE(fs::exists(prefix.path() + "/" + f)) << f;
    TempDir cwd, home;
    RunOptions opts;
    opts.cwd = cwd.path();
    // No data directory is named in RUVODOZE, and the home and working directories are new
    // temporary ones, so the program has to reach the data from its own installation.
    opts.env = {{"RUVODOZE", std::nullopt},
                {"TZ", std::string("EST5EDT")},
                {"HOME", home.path()},
                {"XDG_DATA_HOME", std::nullopt}};
    const auto r = run_program(prefix.path() + "/bin/dudav", {"-t"}, opts);
    EXPECT_EQ(r.status, 0);
    // Looks for the full path in the statistics, which shows that birthday.jan was read from under
    // the prefix and not from another installed copy.
    EXPECT_NE(r.out.find("  " + prefix.path() + "/share/dudav/birthday.jan ... \t"),
              std::string::npos)
        << r.out;
}

}  // namespace
