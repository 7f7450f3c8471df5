// Replays the database reader's fuzz inputs through the fuzz target's own
// entry point in the normal build: the seed corpus, and every input that
// once found a fault (kept under tests/fuzz/regressions/db_read). The entry
// point checks what the fuzzer checks (the result's range, no file left
// open) and traps on a violation, which fails this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/db_read_fuzz.cpp"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_in(const std::string& relative) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(DUDAV_REPO_DIR) / relative))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::size_t open_fds() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

void replay(const std::string& relative) {
    const auto files = inputs_in(relative);
    ASSERT_FALSE(files.empty()) << relative;
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        const std::string bytes = testsupport::read_file(f.string());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const std::size_t before = open_fds();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const std::size_t after = open_fds();
        ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(after, before);
    }
    dudav::dudav_reset();
}

TEST(DbReadReplay, Regressions) { replay("tests/fuzz/regressions/db_read"); }

TEST(DbReadReplay, SeedCorpus) { replay("tests/fuzz/corpus/db_read"); }

}  // namespace
