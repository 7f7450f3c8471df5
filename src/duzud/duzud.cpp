// duzud: compresses a plain database file into the format the readers
// decode: a Huffman code over blank-coded symbols, codes of at most 16 bits.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "db/compressed_header.h"

namespace {

constexpr unsigned max_code_length = 16;
// The readers deliver a line of at most 127 characters, line end included;
// a longer one would come back in pieces.
constexpr std::size_t max_line_chars = 126;

struct Code {
    std::array<std::uint16_t, 256> bits{};
    std::array<std::uint8_t, 256> length{};
};

bool read_whole(std::FILE* f, std::string& data) {
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
    return !std::ferror(f);
}

// Drops a CR before LF, as the readers do for plain files, and checks that
// the rest survives a trip through the format and the readers unchanged.
// On refusal, names the first offending line and what is wrong with it.
bool normalise(const std::string& raw, std::string& text, unsigned long& bad_line,
               const char*& problem) {
    text.clear();
    text.reserve(raw.size());
    unsigned long line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        problem = nullptr;
        if (c == '\0') problem = "holds a NUL byte";
        else if (c == '\r') problem = "holds a carriage return that does not end the line";
        else if (c >= 128) problem = "holds a byte of 128 or more";
        else if (c != '\n' && column == max_line_chars) problem = "is longer than 126 characters";
        if (problem != nullptr) {
            bad_line = line;
            return false;
        }
        text.push_back(static_cast<char>(c));
        if (c == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return true;
}

// A character followed by one blank becomes one symbol, the character + 128.
// A line feed never takes the blank: its symbol would no longer end the line.
std::vector<unsigned char> blank_code(const std::string& text) {
    std::vector<unsigned char> symbols;
    symbols.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '\n' && i + 1 < text.size() && text[i + 1] == ' ') {
            symbols.push_back(static_cast<unsigned char>(c + 128));
            ++i;
        } else {
            symbols.push_back(c);
        }
    }
    return symbols;
}

// Optimal code lengths under the 16-bit limit by package-merge: every
// level offers the single symbols and the pairs ("packages") of the level
// below; the cheapest 2n - 2 items of the top level contain each symbol as
// often as its code is long.
std::array<std::uint8_t, 256> limited_lengths(const std::array<std::uint64_t, 256>& counts) {
    std::array<std::uint8_t, 256> lengths{};
    std::vector<int> used;
    for (int v = 0; v < 256; ++v)
        if (counts[v] != 0) used.push_back(v);
    if (used.empty()) return lengths;
    if (used.size() == 1) {
        lengths[used[0]] = 1;  // a tree needs at least one branch
        return lengths;
    }
    std::stable_sort(used.begin(), used.end(),
                     [&](int a, int b) { return counts[a] < counts[b]; });

    struct Item {
        std::uint64_t weight;
        int symbol;       // >= 0 for a single symbol
        int first, second;  // for a package: items of the level below
    };
    std::vector<std::vector<Item>> levels;
    std::vector<Item> leaves;
    for (int v : used) leaves.push_back({counts[v], v, -1, -1});
    levels.push_back(leaves);
    for (unsigned level = 1; level < max_code_length; ++level) {
        const std::vector<Item>& below = levels.back();
        std::vector<Item> packages;
        for (std::size_t i = 0; i + 1 < below.size(); i += 2)
            packages.push_back({below[i].weight + below[i + 1].weight, -1, static_cast<int>(i),
                                static_cast<int>(i + 1)});
        std::vector<Item> merged;
        merged.reserve(leaves.size() + packages.size());
        std::size_t a = 0, b = 0;
        while (a < leaves.size() || b < packages.size()) {
            if (b == packages.size() || (a < leaves.size() && leaves[a].weight <= packages[b].weight))
                merged.push_back(leaves[a++]);
            else
                merged.push_back(packages[b++]);
        }
        levels.push_back(std::move(merged));
    }

    std::vector<unsigned> depth(256, 0);
    // Walk the selected items down through their packages.
    struct Pending {
        std::size_t level;
        int index;
    };
    std::vector<Pending> stack;
    const std::size_t take = 2 * used.size() - 2;
    for (std::size_t i = 0; i < take; ++i) stack.push_back({levels.size() - 1, static_cast<int>(i)});
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        const Item& item = levels[p.level][static_cast<std::size_t>(p.index)];
        if (item.symbol >= 0) {
            ++depth[static_cast<std::size_t>(item.symbol)];
        } else {
            stack.push_back({p.level - 1, item.first});
            stack.push_back({p.level - 1, item.second});
        }
    }
    for (int v : used) lengths[v] = static_cast<std::uint8_t>(depth[static_cast<std::size_t>(v)]);
    return lengths;
}

// Canonical code: shorter codes first, equal lengths in byte order.
Code canonical(const std::array<std::uint8_t, 256>& lengths) {
    Code c;
    c.length = lengths;
    std::uint32_t next = 0;
    unsigned previous = 0;
    for (unsigned len = 1; len <= max_code_length; ++len) {
        for (int v = 0; v < 256; ++v) {
            if (lengths[v] != len) continue;
            next <<= (len - previous);
            previous = len;
            c.bits[v] = static_cast<std::uint16_t>(next);
            ++next;
        }
    }
    return c;
}

std::string compress(const std::vector<unsigned char>& symbols, const Code& c) {
    dudav::compressed_header h;
    h.techniques = 0;  // no variant of the coding is used
    h.file_size = static_cast<std::uint32_t>(symbols.size());
    h.code = c.bits;
    h.code_length = c.length;
    std::string out = dudav::header_bytes(h);

    unsigned acc = 0;
    int filled = 0;
    for (unsigned char s : symbols) {
        for (int p = c.length[s] - 1; p >= 0; --p) {
            acc = (acc << 1) | ((c.bits[s] >> p) & 1u);
            if (++filled == 8) {
                out.push_back(static_cast<char>(acc));
                acc = 0;
                filled = 0;
            }
        }
    }
    if (filled > 0) out.push_back(static_cast<char>(acc << (8 - filled)));
    return out;
}

bool write_and_close(std::FILE* f, const std::string& data) {
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("DUZUD (version %s) - Compiled on: %s\n", DUDAV_VERSION, DUDAV_BUILD_DATE);
    std::printf("\n");
    if (argc != 3) {
        std::printf("Usage:  duzud <input filename> <output filename>\n\n");
        return 2;
    }
    const char* input_name = argv[1];
    const std::string output_name = argv[2];

    std::FILE* in = std::fopen(input_name, "rb");
    if (in == nullptr) {
        std::printf("ERROR:  %s -- File not found!\n", input_name);
        return 1;
    }
    std::string raw;
    bool read_ok = read_whole(in, raw);
    std::fclose(in);
    if (!read_ok) {
        std::printf("ERROR:  Couldn't read input file %s\n", input_name);
        return 1;
    }

    std::string text;
    unsigned long bad_line = 0;
    const char* problem = nullptr;
    if (!normalise(raw, text, bad_line, problem)) {
        std::printf("ERROR:  %s -- line %lu %s.\n", input_name, bad_line, problem);
        return 1;
    }
    const std::vector<unsigned char> symbols = blank_code(text);
    if (symbols.size() > 0xFFFFFFFFu) {
        std::printf("ERROR:  %s -- too large for a compressed file.\n", input_name);
        return 1;
    }
    std::array<std::uint64_t, 256> counts{};
    for (unsigned char s : symbols) ++counts[s];
    const std::string data = compress(symbols, canonical(limited_lengths(counts)));

    // A regular output is written under a temporary name in its directory
    // and renamed, so a failed run never leaves a half-written file behind;
    // anything else (a device, a pipe) is written in place.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(output_name, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        std::FILE* out = std::fopen(output_name.c_str(), "wb");
        if (out == nullptr) {
            std::printf("ERROR:  Couldn't create output file %s\n", output_name.c_str());
            return 1;
        }
        if (!write_and_close(out, data)) {
            std::printf("ERROR:  Couldn't write output file %s\n", output_name.c_str());
            return 1;
        }
        return 0;
    }
    std::string temp;
    std::FILE* out = nullptr;
    for (int attempt = 0; attempt < 100 && out == nullptr; ++attempt) {
        temp = output_name + ".duzud" + std::to_string(attempt);
        out = std::fopen(temp.c_str(), "wbx");  // never takes over an existing file
        if (out == nullptr && !fs::exists(fs::symlink_status(temp, ec))) break;
    }
    if (out == nullptr) {
        std::printf("ERROR:  Couldn't create output file %s\n", output_name.c_str());
        return 1;
    }
    if (!write_and_close(out, data)) {
        std::remove(temp.c_str());
        std::printf("ERROR:  Couldn't write output file %s\n", output_name.c_str());
        return 1;
    }
    if (std::rename(temp.c_str(), output_name.c_str()) != 0) {
        std::remove(temp.c_str());
        std::printf("ERROR:  Couldn't create output file %s\n", output_name.c_str());
        return 1;
    }
    return 0;
}
