// measure: runs a program several times and prints its wall time and peak
// resident set size, without relying on GNU time being installed.
//
//   measure [--runs=N] [--stdout=FILE] -- PROGRAM [ARGS...]
//
// The program's standard output goes to FILE (default /dev/null), its
// standard error stays where it is. Prints one line:
//   BEST_SECONDS MEAN_SECONDS MAX_RSS_KIB
// and exits 1 when any run fails (non-zero status or a signal): a timing of
// a failing run measures the failure, not the work.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace {

double now_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int usage() {
    std::fprintf(stderr, "Usage: measure [--runs=N] [--stdout=FILE] -- PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 1;
    std::string out_name = "/dev/null";
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a.starts_with("--runs=")) {
            char* end = nullptr;
            runs = std::strtol(argv[i] + 7, &end, 10);
            if (*end != '\0' || runs < 1) return usage();
        } else if (a.starts_with("--stdout=")) {
            out_name = std::string(a.substr(9));
        } else {
            return usage();
        }
    }
    if (i >= argc) return usage();
    char** program = argv + i;

    double best = 0.0;
    double total = 0.0;
    long max_rss = 0;
    for (long run = 0; run < runs; ++run) {
        const int out = open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) {
            std::fprintf(stderr, "measure: cannot open %s: %s\n", out_name.c_str(),
                         std::strerror(errno));
            return 1;
        }
        const double start = now_seconds();
        const pid_t pid = fork();
        if (pid < 0) {
            std::fprintf(stderr, "measure: fork: %s\n", std::strerror(errno));
            return 1;
        }
        if (pid == 0) {
            dup2(out, STDOUT_FILENO);
            close(out);
            execvp(program[0], program);
            std::fprintf(stderr, "measure: cannot run %s: %s\n", program[0], std::strerror(errno));
            _exit(127);
        }
        close(out);
        int status = 0;
        rusage usage_of_run{};
        while (wait4(pid, &status, 0, &usage_of_run) < 0) {
            if (errno != EINTR) {
                std::fprintf(stderr, "measure: wait4: %s\n", std::strerror(errno));
                return 1;
            }
        }
        const double elapsed = now_seconds() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (WIFSIGNALED(status))
                std::fprintf(stderr, "measure: %s killed by signal %d\n", program[0],
                             WTERMSIG(status));
            else
                std::fprintf(stderr, "measure: %s exited with status %d\n", program[0],
                             WEXITSTATUS(status));
            return 1;
        }
        best = run == 0 ? elapsed : std::min(best, elapsed);
        total += elapsed;
        // Linux reports ru_maxrss in KiB.
        max_rss = std::max(max_rss, usage_of_run.ru_maxrss);
    }
    std::printf("%.6f %.6f %ld\n", best, total / static_cast<double>(runs), max_rss);
    return 0;
}
