// Golden runs of what a user can do wrong, or what the machine can do to a
// run: a report that cannot be written, and database files far outside the
// format. Each ends with a clear message and a status that says so.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/dudav_run.h"

namespace {

using testsupport::banner;
using testsupport::run_dudav;
using testsupport::run_program;
using testsupport::RunOptions;
using testsupport::TempDir;

const std::map<std::string, std::string> kJulyDatabase = {
    {"birthday.jul", "7/4/1872: Calvin Coolidge\n"},
    {"events.jul", "7/4/1776: Independence declared\n"},
    {"religion", "7/4: A feast\n"},
    {"personal", "7/4: A party\n"}};

// ------------------------------------------- standard output cannot be written

struct UnwritableCase {
    std::string name;
    std::vector<std::string> args;
    bool close_stdout;  // otherwise standard output is /dev/full
    std::string err;
};

// By name: the default printer dumps the bytes, padding included, which
// valgrind rightly reports as uninitialised.
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableReport : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableReport, IsReportedWithStatus10) {
    const UnwritableCase& c = GetParam();
    TempDir dir;
    for (const auto& [name, text] : kJulyDatabase) dir.write(name, text);
    RunOptions opts;
    opts.cwd = dir.path();
    opts.env = {{"TZ", std::string("EST5EDT")}, {"RUVODOZE", std::string()}};
    if (c.close_stdout)
        opts.close_stdout = true;
    else
        opts.stdout_path = "/dev/full";
    const auto r = run_program(DUDAV_BIN, c.args, opts);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 10);
}

const std::string kFull =
    "dudav: cannot write the report to standard output: No space left on device\n";
const std::string kClosed =
    "dudav: cannot write the report to standard output: Bad file descriptor\n";

INSTANTIATE_TEST_SUITE_P(
    Golden, UnwritableReport,
    ::testing::Values(UnwritableCase{"FullReport", {"-d", "7/4/1900"}, false, kFull},
                      UnwritableCase{"FullStatistics", {"-t"}, false, kFull},
                      UnwritableCase{"FullHelp", {"--help"}, false, kFull},
                      UnwritableCase{"FullVersion", {"--version"}, false, kFull},
                      // The diagnostics still reach standard error, in front of the
                      // failure, and the failure wins over their count.
                      UnwritableCase{
                          "FullWithDiagnostic",
                          {"-x", "-d", "7/4/1900"},
                          false,
                          "ERROR - unknown option:  x\nError : in argument list, see above ...\n" +
                              kFull},
                      // With standard output closed the database files are opened on its
                      // descriptor; the report must still not pass for written.
                      UnwritableCase{"ClosedReport", {"-d", "7/4/1900"}, true, kClosed},
                      UnwritableCase{"ClosedStatistics", {"-t"}, true, kClosed},
                      UnwritableCase{"ClosedHelp", {"--help"}, true, kClosed}),
    [](const auto& info) { return info.param.name; });

// A report far longer than the output buffer fails while it is written, not
// only at the final flush; the end of the run still reports it.
TEST(UnwritableReport, LongReportToFullDevice) {
    TempDir dir;
    std::string events;
    for (int i = 0; i < 300; ++i)
        events += "7/4/" + std::to_string(1000 + i) + ": Entry " + std::to_string(i) + "\n";
    dir.write("events.jul", events);
    RunOptions opts;
    opts.cwd = dir.path();
    opts.env = {{"TZ", std::string("EST5EDT")}, {"RUVODOZE", std::string()}};
    opts.stdout_path = "/dev/full";
    const auto r = run_program(DUDAV_BIN, {"-e", "-d", "7/4/1900"}, opts);
    EXPECT_EQ(r.err, kFull);
    EXPECT_EQ(r.status, 10);
}

// ------------------------------------------------------ inputs far too large

// Nine diagnostics, the abort notice, and status 3: the tenth stops the run
// however much of the file is left.
std::string nine_then_abort(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text + "Abort : Too many errors!\n";
}

TEST(HugeInput, TenMegabyteLineWithoutLineEnd) {
    TempDir dir;
    dir.write("birthday.jul", "7/4: " + std::string(10 * 1024 * 1024, 'x'));
    const auto r = run_dudav({"-b", "-d", "7/4/1900"}, dir.path());
    // The line arrives in pieces of 127 characters: the first has a text
    // part over the limit, the others a date part (they hold no colon).
    std::vector<std::string> diags{"Error on line 1: Text part longer than 80 characters"};
    for (int n = 2; n <= 9; ++n)
        diags.push_back("Error on line " + std::to_string(n) +
                        ": Date part longer than 80 characters");
    EXPECT_EQ(r.out, banner("DUDAV") + "July 4, 1900\n\nBorn today ...\n\n");
    EXPECT_EQ(r.err, nine_then_abort(diags));
    EXPECT_EQ(r.status, 3);
}

TEST(HugeInput, MillionBadLines) {
    TempDir dir;
    std::string db;
    for (int i = 0; i < 1000000; ++i) db += "bad line\n";
    dir.write("birthday.jul", "7/4/1872: Calvin Coolidge\n" + db);
    const auto r = run_dudav({"-b", "-d", "7/4/1900"}, dir.path());
    // Each line draws two diagnostics: its first letter is no modifier, and
    // what follows is no date.
    std::vector<std::string> diags;
    for (int n = 2; n <= 6; ++n) {
        const std::string at = "Error on line " + std::to_string(n) + ": ";
        diags.push_back(at + "Unknown letter modifier = 'B'");
        if (n < 6) diags.push_back(at + "Unknown token = 'A'; parsing 'bad line\n'");
    }
    EXPECT_EQ(r.err, nine_then_abort(diags));
    // What was printed before the end is not lost.
    EXPECT_EQ(r.out, banner("DUDAV") +
                         "July 4, 1900\n\nBorn today ...\n\n    In 1872,  Calvin Coolidge\n");
    EXPECT_EQ(r.status, 3);
}

TEST(HugeInput, MillionBadLinesInStatisticsMode) {
    TempDir dir;
    std::string db;
    for (int i = 0; i < 1000000; ++i) db += "bad line\n";
    dir.write("religion", db);
    const auto r = run_dudav({"-t"}, dir.path());
    // Statistics mode ignores the count of diagnostics, not the limit.
    EXPECT_EQ(r.out, banner("DUDAV") + "Testing ...\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("Abort : Too many errors!\n"), std::string::npos);
}

}  // namespace
