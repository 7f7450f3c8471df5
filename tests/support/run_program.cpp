#include "support/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {
namespace {

std::string slurp(int fd) {
    std::string data;
    lseek(fd, 0, SEEK_SET);
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
    return data;
}

int anonymous_file() {
    char name[] = "/tmp/dudav-run-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    unlink(name);
    return fd;
}

}  // namespace

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options) {
    int out_fd = anonymous_file();
    int err_fd = anonymous_file();
    int in_fd = anonymous_file();
    if (!options.stdin_data.empty()) {
        if (write(in_fd, options.stdin_data.data(), options.stdin_data.size()) < 0)
            throw std::runtime_error("write failed");
        lseek(in_fd, 0, SEEK_SET);
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in_fd, 0);
        if (options.close_stdout) {
            close(1);
        } else if (!options.stdout_path.empty()) {
            int fd = open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) _exit(126);
            dup2(fd, 1);
        } else {
            dup2(out_fd, 1);
        }
        dup2(err_fd, 2);
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
        if (options.cpu_seconds > 0) {
            const rlimit cpu{static_cast<rlim_t>(options.cpu_seconds),
                             static_cast<rlim_t>(options.cpu_seconds)};
            setrlimit(RLIMIT_CPU, &cpu);
        }
        if (options.file_size_limit >= 0) {
            const rlimit size{static_cast<rlim_t>(options.file_size_limit),
                              static_cast<rlim_t>(options.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &size);
        }
        for (const auto& [name, value] : options.env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    struct rusage usage {};
    while (wait4(pid, &wstatus, 0, &usage) < 0 && errno == EINTR) {
    }
    RunResult r;
    r.max_rss_kb = usage.ru_maxrss;
    r.out = slurp(out_fd);
    r.err = slurp(err_fd);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    close(out_fd);
    close(err_fd);
    close(in_fd);
    return r;
}

std::string banner(const std::string& upper_name) {
    return upper_name + " (version " DUDAV_VERSION ") - Compiled on: " DUDAV_BUILD_DATE "\n\n";
}

}  // namespace testsupport
