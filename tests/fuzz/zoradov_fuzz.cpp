// The line source as zoradov drives it: open, then lines of up to 255
// characters until the end or the first damage.
//
// Input: a mode byte, then the file. Mode 0 hands the bytes over as they
// are; mode 1 puts the magic before them, so that every input exercises the
// header and the decoder; mode 2 puts a sound header with a canonical code
// (built from (byte value, length) pairs taken from the input) before the
// rest. Every input is read by the fast and by the plain reader, which
// must agree.
#include <cstring>
#include <string>

#include "compressed_header.h"
#include "db/zozodud.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::discard_stdout();
    return 0;
}

namespace {

// Every line read, each followed by a zero byte, and the damage at the end.
std::string read_all(std::string& file, std::size_t size, bool fast) {
    dudav::zozodud_reset();
    // fmemopen refuses an empty buffer; /dev/null is the empty file then.
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "rb") : fmemopen(file.data(), file.size(), "rb");
    if (f == nullptr) __builtin_trap();
    std::string lines;
    if (dudav::zozodud_open(f)) {
        char buffer[256];
        std::size_t count = 0;
        const auto read_line = fast ? dudav::get_line : dudav::reference_get_line;
        while (read_line(buffer, size, f)) {
            const std::size_t n = std::strlen(buffer);
            // Each line fits with its terminator, and a sound file never
            // decodes more symbols than its header announces.
            if (n >= size) __builtin_trap();
            if (dudav::charcount > dudav::file_size) __builtin_trap();
            // Every line holds at least one symbol of its own, so the loop
            // ends (plain files end with their bytes).
            if (dudav::mn == dudav::magic_number && ++count > dudav::charcount) __builtin_trap();
            lines.append(buffer, n + 1);
        }
    }
    if (dudav::zozodud_damage != nullptr) lines += dudav::zozodud_damage;
    std::fclose(f);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::byte_reader in(data, size);
    const std::uint8_t mode = in.u8() % 3;
    std::string file;
    if (mode == 1) file = "\x06\x09\x19\x58";
    if (mode == 2) {
        file = fuzz::header_from_pairs(in);
    }
    file.append(reinterpret_cast<const char*>(in.rest()), in.rest_size());

    // Both readers, the fast and the plain one, must give the same lines and
    // the same damage, for buffers of zoradov's size and of dudav's.
    for (std::size_t size : {std::size_t{256}, std::size_t{128}}) {
        const std::string fast = read_all(file, size, true);
        const std::string plain = read_all(file, size, false);
        if (fast != plain) __builtin_trap();
    }
    return 0;
}
