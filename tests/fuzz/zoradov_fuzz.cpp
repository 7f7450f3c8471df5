// The line source as zoradov drives it: open, then lines of up to 255
// characters until the end or the first damage.
//
// Input: a mode byte, then the file. Mode 0 hands the bytes over as they
// are; mode 1 puts the magic before them, so that every input exercises the
// header and the decoder; mode 2 puts a sound header with a canonical code
// (built from (byte value, length) pairs taken from the input) before the
// rest.
#include <cstring>
#include <string>

#include "compressed_header.h"
#include "db/zozodud.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::discard_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::byte_reader in(data, size);
    const std::uint8_t mode = in.u8() % 3;
    std::string file;
    if (mode == 1) file = "\x06\x09\x19\x58";
    if (mode == 2) {
        file = fuzz::header_from_pairs(in);
    }
    file.append(reinterpret_cast<const char*>(in.rest()), in.rest_size());

    dudav::zozodud_reset();
    // fmemopen refuses an empty buffer; /dev/null is the empty file then.
    std::FILE* f = file.empty() ? std::fopen("/dev/null", "rb")
                                : fmemopen(file.data(), file.size(), "rb");
    if (f == nullptr) __builtin_trap();
    if (dudav::zozodud_open(f)) {
        char buffer[256];
        std::size_t lines = 0;
        while (dudav::get_line(buffer, sizeof buffer, f)) {
            const std::size_t n = std::strlen(buffer);
            // Each line fits with its terminator, and a sound file never
            // decodes more symbols than its header announces.
            if (n >= sizeof buffer) __builtin_trap();
            if (dudav::charcount > dudav::file_size) __builtin_trap();
            // Every line holds at least one symbol of its own, so the loop
            // ends (plain files end with their bytes).
            if (dudav::mn == dudav::magic_number && ++lines > dudav::charcount) __builtin_trap();
        }
    }
    std::fclose(f);
    return 0;
}
