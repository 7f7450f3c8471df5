#pragma once
// Shared pieces of the fuzz targets: quiet output, a tenth diagnostic that
// unwinds instead of ending the process, and scratch directories.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dudav/dudav.h"
#include "runstate/error.h"

namespace fuzz {

// Thrown by the tenth diagnostic; the real program exits there, a fuzzer
// must go on with the next input.
struct too_many_errors {};

[[noreturn]] inline void throw_too_many_errors() { throw too_many_errors{}; }

// The report is of no interest here and must not fill the terminal; the
// diagnostics go to standard error, which run_all hands to /dev/null with
// -close_fd_mask=2 so that libFuzzer's own messages stay visible.
inline void discard_stdout() {
    std::fflush(stdout);
    const int fd = open("/dev/null", O_WRONLY);
    if (fd >= 0) {
        dup2(fd, 1);
        close(fd);
    }
}

// Back to a fresh program state before each input.
inline void reset_program() {
    dudav::dudav_reset();
    dudav::on_too_many_errors = throw_too_many_errors;
    std::clearerr(stdout);
    std::clearerr(stderr);
}

// The lowest free descriptor. It is the same before and after every input
// unless the input left a file open: the open takes the lowest one free.
inline int lowest_free_fd() {
    const int fd = open("/dev/null", O_RDONLY);
    if (fd >= 0) close(fd);
    return fd;
}

// A private scratch directory, made once per process.
inline std::string scratch_dir(const char* tag) {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                        "/dudav-fuzz-" + tag + "-XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return templ;
}

inline void write_whole_file(const std::string& path, const void* data, std::size_t size) {
    // A fresh file each time: rewriting one in place makes some file
    // systems flush it to disk on close, which slows a fuzzer to a crawl.
    unlink(path.c_str());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

inline void write_whole_file(const std::string& path, const std::string& text) {
    write_whole_file(path, text.data(), text.size());
}

// Takes fixed-size fields off the front of the input; missing bytes read as 0.
class byte_reader {
public:
    byte_reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
    std::uint32_t u32() { return u16() | (static_cast<std::uint32_t>(u16()) << 16); }
    const std::uint8_t* rest() const { return data_ + pos_; }
    std::size_t rest_size() const { return size_ - pos_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace fuzz
