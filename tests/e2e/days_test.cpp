// Reports of several days and the reports for other programs: --days,
// --format=json and --format=ics, and the long options that choose them.
#include <gtest/gtest.h>

#include "support/dudav_run.h"

namespace {

using testsupport::banner;
using testsupport::run_dudav;
using testsupport::TempDir;

struct RefusedCase {
    std::string name;
    std::vector<std::string> args;
    std::string err;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedLongOption : public ::testing::TestWithParam<RefusedCase> {};

// A long option that cannot be used stops the run before it starts: no
// banner, one diagnostic, status 1.
TEST_P(RefusedLongOption, StopsBeforeTheRun) {
    const RefusedCase& c = GetParam();
    TempDir dir;
    const auto r = run_dudav(c.args, dir.path());
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Golden, RefusedLongOption,
    ::testing::Values(
        RefusedCase{"Unknown", {"--frobnicate"},
                    "Error : unknown option '--frobnicate' (see --help)\n"},
        RefusedCase{"UnknownAmongLetters", {"-b", "--verbose", "-d", "7/4/1900"},
                    "Error : unknown option '--verbose' (see --help)\n"},
        RefusedCase{"UnknownWithValue", {"--colour=red"},
                    "Error : unknown option '--colour' (see --help)\n"},
        RefusedCase{"FirstProblemOnly", {"--days=0", "--frobnicate"},
                    "Error : --days takes a number from 1 to 366, not '0'\n"},
        RefusedCase{"DaysZero", {"--days=0"},
                    "Error : --days takes a number from 1 to 366, not '0'\n"},
        RefusedCase{"DaysTooMany", {"--days=367"},
                    "Error : --days takes a number from 1 to 366, not '367'\n"},
        RefusedCase{"DaysNotANumber", {"--days=x"},
                    "Error : --days takes a number from 1 to 366, not 'x'\n"},
        RefusedCase{"DaysTrailingText", {"--days", "7d"},
                    "Error : --days takes a number from 1 to 366, not '7d'\n"},
        RefusedCase{"DaysHuge", {"--days=99999999999999999999"},
                    "Error : --days takes a number from 1 to 366, not '99999999999999999999'\n"},
        RefusedCase{"DaysEmpty", {"--days="},
                    "Error : --days takes a number from 1 to 366, not ''\n"},
        RefusedCase{"DaysWithoutValue", {"-b", "--days"},
                    "Error : option '--days' needs a value (see --help)\n"},
        RefusedCase{"UnknownFormat", {"--format=xml"},
                    "Error : --format takes text, json or ics, not 'xml'\n"}),
    [](const auto& info) { return info.param.name; });

// --help still answers wherever it stands, new options around it or not.
TEST(DaysOptions, HelpAfterOtherOptions) {
    TempDir dir;
    const auto r = run_dudav({"--days=3", "-b", "--format=json", "--help"}, dir.path());
    EXPECT_EQ(r.out.rfind("Usage: dudav ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--days"), std::string::npos);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
