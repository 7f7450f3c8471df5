// Golden runs of database files that break the line format or are damaged
// compressed files: each problem is reported with its line, and the rest of
// the report still comes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/dudav_run.h"

namespace {

using testsupport::banner;
using testsupport::read_file;
using testsupport::run_dudav;
using testsupport::run_program;
using testsupport::TempDir;
using testsupport::write_file;

const std::string kHeading = "July 10, 1900\n";
const std::vector<std::string> kArgs = {"-be", "-d", "7/10/1900"};

TEST(OverlongParts, AreReportedAndSkipped) {
    TempDir dir;
    const std::string long_text(85, 't');
    const std::string long_date = "7/10/1856" + std::string(80, ' ');
    dir.write("birthday.jul", "7/10/1856:" + long_text + "\n" +  // text part of 86
                                  ":continuation of a skipped line\n" + long_date +
                                  ":date part of 89\n" + "7/10/1857:" + std::string(79, 'k') +
                                  "\n");  // exactly 80
    const auto r = run_dudav(kArgs, dir.path());
    EXPECT_EQ(r.err,
              "Error on line 1: Text part longer than 80 characters\n"
              "Error on line 3: Date part longer than 80 characters\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, banner("DUDAV") + kHeading + "\nBorn today ...\n\n    In 1857, " +
                         std::string(79, 'k') + "\n\n");
}

// A plain line longer than 127 characters arrives in pieces, each handled as
// a line of its own, and so each piece is numbered.
TEST(OverlongParts, LongLineComesInPieces) {
    TempDir dir;
    std::string piece2 = ":" + std::string(60, 'b') + "\n";
    dir.write("birthday.jul", "7/10/1856:" + std::string(117, 'a') + piece2 + "7/10/1900:next\n");
    const auto r = run_dudav(kArgs, dir.path());
    EXPECT_EQ(r.err, "Error on line 1: Text part longer than 80 characters\n");
    // The second piece is an empty-dated continuation of a skipped line.
    EXPECT_EQ(r.out, banner("DUDAV") + kHeading + "\nBorn today ...\n\n    In 1900, next\n\n");
    EXPECT_EQ(r.status, 1);
}

// The same birthdays compressed, then cut short: the entries decoded before
// the damage print, one diagnostic names the file, the events still follow.
TEST(DamagedCompressedFile, IsReportedOnceAndTheReportGoesOn) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "7/10/" + std::to_string(1800 + i) + ":person " + std::to_string(i) + "\n";
    const std::string plain = dir.write("plain.jul", text);
    const std::string packed = dir.path() + "/birthday.jul";
    ASSERT_EQ(run_program(DUZUD_BIN, {plain, packed}).status, 0);
    std::filesystem::remove(plain);
    const std::string whole = read_file(packed);
    // Keep the header and a little of the stream.
    write_file(packed, whole.substr(0, 778 + 30));
    dir.write("events.jul", "7/10/1804:an event\n");

    const auto r = run_dudav(kArgs, dir.path());
    ASSERT_EQ(r.status, 1) << r.err;
    const std::string prefix = "Error on line ";
    EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
    EXPECT_NE(
        r.err.find(": Damaged compressed file birthday.jul: stream ends before its last symbol\n"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("\nBorn today ...\n\n    In 1800, person 0\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nEvents today ...\n\n    In 1804, an event\n\n"), std::string::npos)
        << r.out;

    // A header cut short is found before any line is read.
    write_file(packed, whole.substr(0, 100));
    const auto h = run_dudav(kArgs, dir.path());
    EXPECT_EQ(h.err, "Error : Damaged compressed file birthday.jul: header cut short\n");
    EXPECT_EQ(h.status, 1);
    EXPECT_EQ(h.out, banner("DUDAV") + kHeading + "\nBorn today ...\n\n    <none>\n" +
                         "\nEvents today ...\n\n    In 1804, an event\n\n");
}

}  // namespace
