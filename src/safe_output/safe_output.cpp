#include "safe_output/safe_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace safe_output {
namespace {

// The temporary file to remove when a terminating signal arrives while it
// exists. A signal handler may only use what is async-signal-safe, so the
// name lives in a plain buffer set up before the handlers are armed.
char temp_for_signals[PATH_MAX + 16];
volatile sig_atomic_t temp_armed = 0;

constexpr int terminating_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,
                                       SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};

extern "C" void remove_temp_and_die(int sig) {
    if (temp_armed) unlink(temp_for_signals);
    // SA_RESETHAND put the default action back; raising again ends the
    // process by the signal, as the sender expects.
    raise(sig);
}

void arm(const std::string& temp) {
    std::memcpy(temp_for_signals, temp.c_str(), temp.size() + 1);
    temp_armed = 1;
    for (int sig : terminating_signals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;  // nohup and the like
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = remove_temp_and_die;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(sig, &sa, nullptr);
    }
}

void disarm() { temp_armed = 0; }

bool same_inode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Follows the symbolic links of the last component of path, so that the
// link stays and its target is replaced; a dangling link leads to the file
// it would create. 0 or the errno that stopped the walk.
int follow_links(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        char target[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), target, sizeof target);
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) == sizeof target) return ENAMETOOLONG;
        const std::string link(target, static_cast<std::size_t>(n));
        if (link.empty()) return ENOENT;
        if (link[0] == '/') {
            path = link;
        } else {
            const std::size_t slash = path.rfind('/');
            path = slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
        }
    }
    return ELOOP;
}

// Whether the user may overwrite the existing file, as cp without -f asks
// it. The superuser passes every permission check, so for it a file with
// no write bit at all counts as write-protected.
int write_permission(const std::string& path, const struct stat& st) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    if (geteuid() == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    return 0;
}

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

SafeOutput::SafeOutput(const char* name) : name_(name), path_(name) {
    resolve_error_ = follow_links(path_);
    struct stat named;
    if (stat(name, &named) != 0) return;
    exists_ = true;
    st_ = named;
    struct stat out;
    if (fstat(STDOUT_FILENO, &out) == 0 && same_inode(out, named)) {
        // Written through standard output itself, which keeps its offset
        // and append mode, and which the caller's messages must not enter.
        direct_ = to_stdout_ = true;
    } else if (S_ISDIR(named.st_mode)) {
        resolve_error_ = EISDIR;  // nothing to write to, in place or beside
    } else if (!S_ISREG(named.st_mode)) {
        direct_ = true;
    } else if (resolve_error_ == 0) {
        // A name such as /dev/fd/3 may lead to a file no path reaches any
        // more (deleted while open); only writing in place reaches it.
        struct stat resolved;
        if (stat(path_.c_str(), &resolved) != 0 || !same_inode(resolved, named)) direct_ = true;
    }
}

SafeOutput::~SafeOutput() { discard(); }

bool SafeOutput::same_file_as(int fd) const {
    struct stat st;
    return exists_ && fstat(fd, &st) == 0 && same_inode(st, st_);
}

void SafeOutput::fail(const std::string& what, int error) {
    reason_ = what.empty() ? std::strerror(error) : what + ": " + std::strerror(error);
}

bool SafeOutput::create(mode_t input_mode) {
    // Past a file-size limit a write fails with EFBIG and is reported like
    // any other failed write, instead of the signal ending the run.
    signal(SIGXFSZ, SIG_IGN);
    if (direct_) {
        int fd;
        if (to_stdout_) {
            fd = dup(STDOUT_FILENO);
        } else {
            fd = open(name_.c_str(),
                      O_WRONLY | O_NOCTTY | O_CLOEXEC | (S_ISREG(st_.st_mode) ? O_TRUNC : 0));
        }
        if (fd < 0 || (file_ = fdopen(fd, "w")) == nullptr) {
            fail("", errno);
            if (fd >= 0) close(fd);
            return false;
        }
        return true;
    }
    if (resolve_error_ != 0) {
        fail("", resolve_error_);
        return false;
    }
    if (exists_) {
        if (const int e = write_permission(path_, st_)) {
            fail("", e);
            return false;
        }
    }
    // The temporary name adds seven characters; an output name near the
    // limit of a name in a directory lends it only its first part.
    const std::size_t slash = path_.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::string temp =
        path_.substr(0, base + std::min<std::size_t>(path_.size() - base, 200)) + ".XXXXXX";
    if (temp.size() >= PATH_MAX) {
        fail("cannot create a temporary file in " + directory_of(path_), ENAMETOOLONG);
        return false;
    }
    // Signals that arrive between the creation and the arming would leave
    // the file behind, so they wait until the handlers are in place.
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    const int create_error = errno;
    if (fd >= 0 && fd <= STDERR_FILENO) {
        // Standard output closed: the file must not take its place, or
        // messages printed later would land in the data.
        const int high = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        close(fd);
        fd = high;
        if (fd < 0) unlink(temp.c_str());
    }
    if (fd >= 0) {
        temp_ = temp;
        arm(temp_);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (fd < 0) {
        fail("cannot create a temporary file in " + directory_of(path_), create_error);
        return false;
    }

    mode_t mode;
    if (exists_) {
        // The owner is kept where the user may give the file to it (the
        // superuser may, anyone may keep a group of their own); the mode
        // is set after it, since a change of owner clears set-id bits.
        if (st_.st_uid != geteuid() || st_.st_gid != getegid()) {
            if (fchown(fd, st_.st_uid, st_.st_gid) != 0 &&
                fchown(fd, static_cast<uid_t>(-1), st_.st_gid) != 0) {
                // Not allowed: the new file stays the user's own.
            }
        }
        mode = st_.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = input_mode & 0777 & ~mask;
    }
    if (fchmod(fd, mode) != 0 || (file_ = fdopen(fd, "w")) == nullptr) {
        fail("", errno);
        close(fd);
        discard();
        return false;
    }
    return true;
}

bool SafeOutput::commit() {
    if (file_ == nullptr) {
        fail("", EBADF);
        return false;
    }
    int error = 0;
    errno = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_)) error = errno ? errno : EIO;
    // A device or a pipe has nothing to sync; a file must be on the disk
    // before it takes the output's name.
    if (error == 0 && !direct_ && fsync(fileno(file_)) != 0) error = errno;
    if (std::fclose(file_) != 0 && error == 0) error = errno;
    file_ = nullptr;
    if (error != 0) {
        fail("", error);
        discard();
        return false;
    }
    if (direct_) return true;
    if (exists_ && st_.st_nlink > 1) return copy_into_output();

    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    const int renamed = rename(temp_.c_str(), path_.c_str());
    const int rename_error = errno;
    if (renamed == 0) {
        temp_.clear();
        disarm();
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (renamed != 0) {
        fail("cannot rename " + temp_ + " to " + path_, rename_error);
        discard();
        return false;
    }
    // The new name itself is made durable too; a directory that cannot be
    // synced still holds the complete file.
    const int dir = open(directory_of(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

// An output with more than one name keeps them all: the finished data is
// copied into it instead of being renamed over one of its names. Room for
// the new size is reserved first, so a full disk stops the copy before it
// changes a byte, and signals wait until the copy is done; the temporary
// file goes only once the output holds all of it.
bool SafeOutput::copy_into_output() {
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    const int from = open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    const int to = from < 0 ? -1 : open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    struct stat done;
    int error = 0;
    if (to < 0 || fstat(from, &done) != 0) error = errno;
    if (error == 0 && done.st_size > st_.st_size) {
        error = posix_fallocate(to, 0, done.st_size);
        if (error != 0 && ftruncate(to, st_.st_size) != 0) {
            // The reserved room could not be given back; the data is intact.
        }
    }
    bool touched = false;
    if (error == 0) {
        char buffer[65536];
        ssize_t n;
        while ((n = read(from, buffer, sizeof buffer)) > 0) {
            touched = true;
            for (ssize_t put = 0; put < n && error == 0;) {
                const ssize_t w = write(to, buffer + put, static_cast<std::size_t>(n - put));
                if (w < 0)
                    error = errno;
                else
                    put += w;
            }
            if (error != 0) break;
        }
        if (n < 0 && error == 0) error = errno;
        if (error == 0 && (ftruncate(to, done.st_size) != 0 || fsync(to) != 0)) error = errno;
    }
    if (to >= 0) close(to);
    if (from >= 0) close(from);
    if (error != 0 && touched) {
        // The output is partly overwritten; the complete data is kept.
        fail("the output is incomplete; the whole of it is in " + temp_, error);
        temp_.clear();
        disarm();
    } else if (error != 0) {
        fail("", error);
        discard();
    } else {
        discard();
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return error == 0;
}

void SafeOutput::discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty()) {
        unlink(temp_.c_str());
        temp_.clear();
        disarm();
    }
}

}  // namespace safe_output
