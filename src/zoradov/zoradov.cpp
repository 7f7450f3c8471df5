// zoradov: expands a compressed database file back to plain text.

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "db/zozodud.h"

namespace {

// An output file left incomplete is removed, but only a regular file: the
// output may just as well be a device such as /dev/null.
bool is_regular(std::FILE* f) {
    struct stat st;
    return fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
}

void report_damage(const char* input_name) {
    std::printf("ERROR:  %s -- damaged compressed file (%s).\n", input_name, dudav::zozodud_damage);
}

void print_help() {
    std::printf(
        "Usage: zoradov INPUT OUTPUT\n"
        "\n"
        "Expands INPUT, a database file compressed by duzud, back to plain text\n"
        "in OUTPUT. OUTPUT is created only once INPUT has proved to be a\n"
        "compressed file. All messages go to standard output.\n"
        "\n"
        "      --help     print this summary and exit\n"
        "      --version  print the version and licence and exit\n"
        "\n"
        "Exit status: 0 on success, 1 when a file is unusable, 2 for a wrong\n"
        "number of arguments.\n");
}

void print_version() {
    std::printf("zoradov (DUDAV) %s\n%s\n%s\n", DUDAV_VERSION, DUDAV_COPYRIGHT,
                DUDAV_LICENSE_NOTE);
}

// --help and --version answer wherever they stand, before anything else is
// printed; true when one of them was given and answered.
bool answered_long_option(int argc, char** argv, int& status) {
    for (int i = 1; i < argc; ++i) {
        const bool help = std::strcmp(argv[i], "--help") == 0;
        if (!help && std::strcmp(argv[i], "--version") != 0) continue;
        if (help) print_help();
        else print_version();
        status = std::fflush(stdout) == 0 ? 0 : 1;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int error = 0;
    if (answered_long_option(argc, argv, error)) return error;
    dudav::zozodud_reset();

    std::printf("ZORADOV (version %s) - Compiled on: %s\n", DUDAV_VERSION, DUDAV_BUILD_DATE);
    std::printf("\n");

    if (argc != 3) {
        std::printf("Usage:  zoradov <input filename> <output filename>\n\n");
        return 2;
    }
    const char* input_name = argv[1];
    const char* output_name = argv[2];

    std::FILE* infile = std::fopen(input_name, "rb");
    if (infile == nullptr) {
        std::printf("ERROR:  %s -- File not found!\n", input_name);
        return 1;
    }
    if (!dudav::zozodud_open(infile)) {
        std::printf("ERROR:  This file wasn't compressed by DUZUD.\n");
        std::fclose(infile);
        return 1;
    }
    // A header found damaged leaves the output untouched, like a plain input.
    if (dudav::zozodud_damage != nullptr) {
        report_damage(input_name);
        std::fclose(infile);
        return 1;
    }

    // Text mode; on this platform it writes a line feed as it is.
    std::FILE* ofile = std::fopen(output_name, "w");
    if (ofile == nullptr) {
        std::printf("ERROR:  Couldn't create output file %s\n", output_name);
        std::fclose(infile);
        return 1;
    }
    const bool output_regular = is_regular(ofile);

    char buffer[256];
    bool write_failed = false;
    while (dudav::get_line(buffer, sizeof buffer, infile)) {
        if (std::fputs(buffer, ofile) == EOF) {
            write_failed = true;
            break;
        }
    }
    std::fclose(infile);

    if (!write_failed && dudav::zozodud_damage != nullptr) {
        report_damage(input_name);
        std::fclose(ofile);
        if (output_regular) std::remove(output_name);
        return 1;
    }
    // Buffered output may only fail when it is flushed: a full disk shows up
    // here at the latest.
    if (write_failed || std::fflush(ofile) != 0 || std::ferror(ofile)) write_failed = true;
    if (std::fclose(ofile) != 0) write_failed = true;
    if (write_failed) {
        std::printf("ERROR:  Couldn't write output file %s\n", output_name);
        if (output_regular) std::remove(output_name);
        error = 1;
    }
    return error;
}
