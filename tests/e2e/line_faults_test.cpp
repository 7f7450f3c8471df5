// Golden runs of three things a database may hold that were once misread:
// Hebrew months past Adar in a common year, comments longer than a part or
// a line, and a compressed line that expands past the length of a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/compressed_header.h"
#include "support/dudav_run.h"

namespace {

using testsupport::banner;
using testsupport::run_dudav;
using testsupport::TempDir;

std::string report(const std::string& heading, const std::string& section) {
    return banner("DUDAV") + heading + section + "\n";
}

// Month 13 of a common year is the 29-day month of the month table that
// starts on 1 Nisan, so month 14 starts on 30 Nisan; in a leap year it is
// Nisan itself. 5783 (2022/23) is common, 5784 (2023/24) leap.
TEST(HebrewMonthsPastAdar, FollowTheMonthTable) {
    TempDir dir;
    dir.write("religion", "H13/1:month 13, day 1\nH14/1:month 14, day 1\nH14/2:month 14, day 2\n");
    struct {
        const char* day;
        const char* heading;
        const char* printed;
    } const table[] = {
        {"3/23/2023", "March 23, 2023\n", "             month 13, day 1\n"},  // 1 Nisan 5783
        {"4/21/2023", "April 21, 2023\n", "             month 14, day 1\n"},  // 30 Nisan 5783
        {"4/22/2023", "April 22, 2023\n", "             month 14, day 2\n"},  // 1 Iyyar 5783
        {"3/11/2024", "March 11, 2024\n", "             month 13, day 1\n"},  // 1 Adar II 5784
        {"4/9/2024", "April 9, 2024\n", "             month 14, day 1\n"},    // 1 Nisan 5784
    };
    for (const auto& t : table) {
        const auto r = run_dudav({"-r", "-d", t.day}, dir.path());
        EXPECT_EQ(r.err, "") << t.day;
        EXPECT_EQ(r.status, 0) << t.day;
        EXPECT_EQ(r.out,
                  report(t.heading, std::string("\nReligious events today ...\n\n") + t.printed))
            << t.day;
    }
}

// A comment of any length is skipped without a word, within a run of
// continuation lines too, and is not counted by statistics mode; the
// pieces of a comment longer than a line are comments as well.
TEST(LongComments, AreSkippedSilently) {
    TempDir dir;
    const std::string note(150, 'n');
    dir.write("birthday.jul",
              "7/10/1856:Nikola Tesla\n"
              "# " +
                  note + "\n" +                         // a text part of 0, a date part of 152
                  "  #:" + note + "\n" +                // a text part of 151
                  "#" + std::string(126, 'x') + "\n" +  // exactly a piece and its line end
                  "# " + std::string(300, 'y') + ": not a line\n" +  // three pieces
                  ":  inventor\n");
    const auto r = run_dudav({"-b", "-d", "7/10/1900"}, dir.path());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, report("July 10, 1900\n",
                            "\nBorn today ...\n\n"
                            "    In 1856, Nikola Tesla\n"
                            "                 inventor\n"));

    const auto t = run_dudav({"-t"}, dir.path());
    EXPECT_EQ(t.err, "");
    EXPECT_NE(t.out.find("birthday.jul ... \t1 entries.\n"), std::string::npos) << t.out;
}

// A compressed file whose code gives every byte as itself, so that the
// stream is the text.
std::string identity_compressed(const std::string& text) {
    dudav::compressed_header h;
    h.file_size = static_cast<std::uint32_t>(text.size());
    for (int v = 0; v < 256; ++v) {
        h.code[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(v);
        h.code_length[static_cast<std::size_t>(v)] = 8;
    }
    return dudav::header_bytes(h) + text;
}

// A compressed line longer than a line may be comes in pieces, as the same
// line of a plain file does: its diagnostics carry its own line number and
// the rest of the file is read on.
TEST(LongCompressedLine, IsReadAsThePlainCopyIs) {
    const std::string text =
        "7/10/1856:Nikola Tesla\n"
        "7/10/1857:" +
        std::string(150, 'w') + "\n" + "7/10/1858:after the long line\n" +
        ":  and its continuation\n";
    // The second piece, 33 w's and the line end, is a line of its own.
    const std::string expected_err =
        "Error on line 2: Text part longer than 80 characters\n"
        "Error on line 3: ( expected, scanning 'W'\n"
        "Error on line 3: Unknown token = 'W'; parsing '" +
        std::string(33, 'w') + "\n'\n";
    const std::string expected_out = report("July 10, 1900\n",
                                            "\nBorn today ...\n\n"
                                            "    In 1856, Nikola Tesla\n"
                                            "    In 1858, after the long line\n"
                                            "                 and its continuation\n");
    for (const bool packed : {false, true}) {
        TempDir dir;
        dir.write("birthday.jul", packed ? identity_compressed(text) : text);
        const auto r = run_dudav({"-b", "-d", "7/10/1900"}, dir.path());
        EXPECT_EQ(r.err, expected_err) << "compressed: " << packed;
        EXPECT_EQ(r.out, expected_out) << "compressed: " << packed;
        EXPECT_EQ(r.status, 3) << "compressed: " << packed;
    }
}

// The longest line a compressed stream can hold, in blank-coded symbols that
// expand to two characters each, still leaves the lines after it readable.
TEST(LongCompressedLine, LongestExpansionIsReadInPieces) {
    std::string text = "7/10/1856:Nikola Tesla\n";
    text += "#" + std::string(253, static_cast<char>('a' | 0x80)) + "\n";  // 508 characters
    text += "7/10/1858:after it\n";
    TempDir dir;
    dir.write("birthday.jul", identity_compressed(text));
    const auto r = run_dudav({"-b", "-d", "7/10/1900"}, dir.path());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, report("July 10, 1900\n",
                            "\nBorn today ...\n\n"
                            "    In 1856, Nikola Tesla\n"
                            "    In 1858, after it\n"));
}

}  // namespace
