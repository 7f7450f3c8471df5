#pragma once
// The decoder as zoradov drives it, for the fuzz targets that compare the
// fast reader with the bitwise one: open, then lines until the end or the
// first damage, with checks of what every reading must keep to.
#include <cstdio>
#include <cstring>
#include <string>

#include "db/zozodud.h"

namespace fuzz {

// Every line read, each followed by a zero byte, and the damage at the end.
inline std::string read_all(std::string& file, std::size_t size, bool fast) {
    dudav::zozodud_reset();
    // fmemopen refuses an empty buffer; /dev/null is the empty file then.
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "rb") : fmemopen(file.data(), file.size(), "rb");
    if (f == nullptr) __builtin_trap();
    std::string lines;
    if (dudav::zozodud_open(f)) {
        char buffer[dudav::decode_buffer_size];  // size is at most this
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

}  // namespace fuzz
