// Long compressed streams as duzud writes them: tens of thousands of
// symbols of a complete code whose lines end only at their line feeds, so
// that whole blocks are decoded with every decoder abreast, and the stated
// size now and then off. The lines and the damage must be those of the
// bitwise walk.
//
// Input: the symbols of the code and how its leaves split, the length of
// the stream, then the symbols it picks (cycled).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "compressed_header.h"
#include "db/zozodud.h"
#include "fuzz_support.h"
#include "read_lines.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::discard_stdout();
    return 0;
}

namespace {

// A complete prefix code over symbols the block decoder takes (the line
// feed and bytes that expand to no CR, zero byte or line feed), its
// leaves split as the input says, and a stream of symbols the input picks,
// repeated to a length of its choosing.
std::string long_stream(fuzz::byte_reader& in) {
    std::vector<int> symbols = {'\n'};
    const unsigned want = 2 + in.u8() % 60;
    for (unsigned tries = 0; symbols.size() < want && tries < 400; ++tries) {
        const int v = in.u8();
        const int c = v & 0x7F;
        if (c == 0 || c == '\r' || c == '\n') continue;
        if (std::find(symbols.begin(), symbols.end(), v) == symbols.end()) symbols.push_back(v);
    }
    std::vector<std::string> leaves = {"0", "1"};
    while (leaves.size() < symbols.size()) {
        const std::size_t i = in.u8() % leaves.size();
        if (leaves[i].size() >= 16) {
            // Split the shortest leaf instead: some leaf is short enough.
            std::size_t shortest = 0;
            for (std::size_t k = 1; k < leaves.size(); ++k)
                if (leaves[k].size() < leaves[shortest].size()) shortest = k;
            if (leaves[shortest].size() >= 16) break;
            leaves.push_back(leaves[shortest] + "1");
            leaves[shortest] += "0";
            continue;
        }
        leaves.push_back(leaves[i] + "1");
        leaves[i] += "0";
    }
    symbols.resize(std::min(symbols.size(), leaves.size()));
    fuzz::code_table t;
    for (std::size_t k = 0; k < symbols.size(); ++k) {
        unsigned value = 0;
        for (char b : leaves[k]) value = value * 2 + (b == '1');
        t.code[static_cast<std::size_t>(symbols[k])] = static_cast<std::uint16_t>(value);
        t.length[static_cast<std::size_t>(symbols[k])] =
            static_cast<std::uint8_t>(leaves[k].size());
    }
    // The symbols of the stream: the rest of the input, cycled.
    const std::size_t count = 20000 + std::size_t{in.u16()};
    const std::uint8_t* picks = in.rest();
    const std::size_t n_picks = in.rest_size();
    std::string bytes;
    std::uint64_t acc = 0;
    unsigned bits = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t pick = n_picks == 0 ? k : picks[k % n_picks] + k / n_picks;
        const std::size_t s = pick % symbols.size();
        acc = acc << leaves[s].size() | t.code[static_cast<std::size_t>(symbols[s])];
        bits += static_cast<unsigned>(leaves[s].size());
        while (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    if (bits != 0) bytes.push_back(static_cast<char>((acc << (8 - bits)) & 0xFF));
    // Now and then a stated size that disagrees with the stream.
    const std::uint8_t tweak = n_picks != 0 ? picks[0] : 0;
    std::size_t stated = count;
    if (tweak % 7 == 1) stated += tweak;
    if (tweak % 7 == 2) stated -= std::min<std::size_t>(stated, tweak);
    if (tweak % 7 == 3) bytes.resize(bytes.size() - std::min<std::size_t>(bytes.size(), tweak));
    return fuzz::header(t, static_cast<std::uint32_t>(stated), 0) + bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::byte_reader in(data, size);
    std::string file = long_stream(in);
    if (fuzz::read_all(file, dudav::decode_buffer_size, true) !=
        fuzz::read_all(file, dudav::decode_buffer_size, false))
        __builtin_trap();
    return 0;
}
