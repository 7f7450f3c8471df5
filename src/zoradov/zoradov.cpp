// zoradov: expands a compressed database file back to plain text.

#include <sys/stat.h>

#include <cstdio>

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

}  // namespace

int main(int argc, char** argv) {
    int error = 0;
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
