// The diagnostic routine: prefixes by line number, counting, and the end of
// the run at the tenth report.
#include "runstate/error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runstate/runstate.h"

namespace {

// Thrown by the test's own handler, so the tenth report leaves error() as an exception that
// EXPECT_THROW can catch and the test process goes on.
struct TooMany : std::runtime_error {
    TooMany() : std::runtime_error("too many") {}
};

// Line number 0 gives the bare "Error :" prefix and any other number is named in it; both forms
// count towards n_errors.
TEST(Error, PrefixFollowsTheLineNumber) {
    dudav::error_reset();
    dudav::line_no = 0;
    testing::internal::CaptureStderr();
    dudav::error("Extra input on command line: '%s'", "foo");
    dudav::line_no = 12;
    dudav::error("Unknown letter modifier = '%c'", 'X');
    dudav::line_no = 0;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error : Extra input on command line: 'foo'\n"
              "Error on line 12: Unknown letter modifier = 'X'\n");
    EXPECT_EQ(dudav::n_errors, 2);
}

TEST(Error, TenthReportPrintsOnlyTheAbort) {
    dudav::error_reset();
    dudav::line_no = 0;
    dudav::on_too_many_errors = [] { throw TooMany(); };
    testing::internal::CaptureStderr();
    for (int i = 1; i <= 9; ++i) dudav::error("report %d", i);
    // The tenth call's own text must not appear: the expected output has reports 1 to 9 and then
    // the abort line in place of "report 10".
    EXPECT_THROW(dudav::error("report %d", 10), TooMany);
    const std::string err = testing::internal::GetCapturedStderr();
    std::string expected;
    for (int i = 1; i <= 9; ++i) expected += "Error : report " + std::to_string(i) + "\n";
    expected += "Abort : Too many errors!\n";
    EXPECT_EQ(err, expected);
    // Clears the count so that later tests do not start with the limit already reached.
    dudav::error_reset();
}

}  // namespace
