// The option scanner, driven directly: the letter sequence, optind and
// optarg after each call, and the scanner's own messages.
#include "getopt/getopt.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

namespace opts = dudav::dos_options;
using opts::getopt;

struct Step {
    int letter;
    std::string arg;  // "" when optarg must be null
    int optind_after;
};

struct Case {
    std::vector<std::string> words;  // without the program name
    std::vector<Step> steps;         // up to and including the -1
    std::string messages;            // what the scanner writes to stderr
};

// The words, not the bytes: the default printer dumps the objects raw,
// unused string storage included, which valgrind reports as uninitialised.
void PrintTo(const Case& c, std::ostream* os) {
    for (const auto& w : c.words) *os << '[' << w << ']';
}

class GetoptTest : public ::testing::TestWithParam<Case> {};

TEST_P(GetoptTest, ScansLettersArgumentsAndPositions) {
    const Case& c = GetParam();
    std::vector<std::string> storage = {"dudav"};
    storage.insert(storage.end(), c.words.begin(), c.words.end());
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    opts::getopt_reset();
    opts::opterr = 1;
    testing::internal::CaptureStderr();
    std::vector<Step> seen;
    for (std::size_t i = 0; i < c.steps.size() + 2; ++i) {
        const int r = getopt(static_cast<int>(storage.size()), argv.data(), "bBd:D:eEm:M:pPrRtT");
        seen.push_back(
            {r, opts::optarg && (r == 'd' || r == 'm') ? opts::optarg : "", opts::optind});
        if (r == -1) break;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(seen.size(), c.steps.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].letter, c.steps[i].letter) << "call " << i;
        EXPECT_EQ(seen[i].arg, c.steps[i].arg) << "call " << i;
        EXPECT_EQ(seen[i].optind_after, c.steps[i].optind_after) << "call " << i;
    }
    EXPECT_EQ(err, c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Words, GetoptTest,
    ::testing::Values(
        // Grouped letters and separate words give the same letters.
        Case{{"-b", "-e"}, {{'b', "", 2}, {'e', "", 3}, {-1, "", 3}}, ""},
        Case{{"-be"}, {{'b', "", 1}, {'e', "", 2}, {-1, "", 2}}, ""},
        Case{{"/r", "/B"}, {{'r', "", 2}, {'B', "", 3}, {-1, "", 3}}, ""},
        // An argument in the same word or in the next one.
        Case{{"-d15"}, {{'d', "15", 2}, {-1, "", 2}}, ""},
        Case{{"-d", "15"}, {{'d', "15", 3}, {-1, "", 3}}, ""},
        Case{{"-bd3/15", "-e"}, {{'b', "", 1}, {'d', "3/15", 2}, {'e', "", 3}, {-1, "", 3}}, ""},
        // The next word is the argument even when it looks like an option.
        Case{{"-d", "-b"}, {{'d', "-b", 3}, {-1, "", 3}}, ""},
        // A missing argument: the message, "?", optind at argc.
        Case{{"-d"}, {{'?', "", 2}, {-1, "", 2}}, "ERROR - this option requires an argument:  d\n"},
        // Unknown letters, ":" included, do not stop the word.
        Case{{"-xb"}, {{'?', "", 1}, {'b', "", 2}, {-1, "", 2}}, "ERROR - unknown option:  x\n"},
        Case{{"-:"}, {{'?', "", 2}, {-1, "", 2}}, "ERROR - unknown option:  :\n"},
        // "--" is the letter "-", which is not an option here.
        Case{{"--", "-b"},
             {{'?', "", 2}, {'b', "", 3}, {-1, "", 3}},
             "ERROR - unknown option:  -\n"},
        // A lone "-" or a plain word ends the options and stays unscanned.
        Case{{"-", "-b"}, {{-1, "", 1}}, ""}, Case{{"foo", "-b"}, {{-1, "", 1}}, ""},
        Case{{"-b", "foo", "-e"}, {{'b', "", 2}, {-1, "", 2}}, ""}));

TEST(GetoptError, SilentWhenOpterrIsZero) {
    opts::getopt_reset();
    testing::internal::CaptureStderr();
    opts::getopt_error("unknown option: ", 'x');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    opts::opterr = 1;
    testing::internal::CaptureStderr();
    opts::getopt_error("unknown option: ", 'x');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR - unknown option:  x\n");
}

}  // namespace
