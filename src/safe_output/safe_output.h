#pragma once
// The output file of zoradov and duzud, written so that a user's file is
// never lost: a regular output is written as a temporary file in its own
// directory and renamed over the output only once everything has been
// written, flushed and synced; any failure or terminating signal removes
// the temporary file and leaves the output exactly as it was. An output
// that is no regular file (a terminal, a pipe, a device, the file behind
// standard output) cannot be replaced and is written in place; an output
// with several hard links gets the finished data copied into it, so that
// every name keeps seeing it.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <string>

namespace safe_output {

class SafeOutput {
public:
    // Looks at the output name without touching anything.
    explicit SafeOutput(const char* name);
    // An output not committed is discarded: its temporary file is removed.
    ~SafeOutput();
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    // True when the output is written in place (it is no regular file, or
    // it is the file standard output goes to); the data stream should then
    // carry nothing but data, so the caller's messages belong on stderr.
    bool direct() const { return direct_; }
    // True when the output names the file open on fd: the same device and
    // inode once symbolic links are followed (so hard links count too).
    bool same_file_as(int fd) const;

    // Opens the output for writing: creates the temporary file, with the
    // mode and owner of the existing output or, for a new one, the given
    // input mode limited by the umask. False when that is impossible or the
    // output is write-protected; reason() says why.
    bool create(mode_t input_mode);
    std::FILE* file() const { return file_; }
    // Flushes, syncs and closes the data and renames the temporary file
    // over the output. False when any of it fails; the temporary file is
    // removed then, and reason() says why.
    bool commit();
    // Gives up: removes the temporary file. A direct output keeps what was
    // written to it; it cannot be taken back.
    void discard();

    // The system's reason for the last failure, with what was being done
    // where that is not plain from the message alone.
    const std::string& reason() const { return reason_; }

private:
    void fail(const std::string& what, int error);
    bool copy_into_output();

    std::string name_;  // as the user gave it
    std::string path_;  // the output with symbolic links followed
    std::string temp_;  // the temporary file; empty when there is none
    bool direct_ = false;
    bool to_stdout_ = false;  // direct output through descriptor 1
    bool exists_ = false;
    int resolve_error_ = 0;
    struct stat st_ {};
    std::FILE* file_ = nullptr;
    std::string reason_;
};

}  // namespace safe_output
