// The table decoder of compressed files: a byte per step through
// transitions filled on first use.
#include "db/zozodud.h"

#include <algorithm>
#include <cstring>

#include "zozodud_internal.h"

namespace dudav::zozodud_detail {

namespace {

// What one input byte does from a given tree node: the node it stops at and
// the symbols it completes, already expanded (a symbol with the high bit is
// its character and a blank). The small transition part is what each step
// waits for, so it is kept apart from the characters; entries are filled on
// first use, so a file pays only for the (node, byte) pairs it contains.

constexpr std::uint8_t step_unknown = 1;  // not filled yet
constexpr std::uint8_t step_special = 2;  // a line end, CR or zero byte, or a slot no sound tree has

struct byte_transition {
    std::uint8_t node;            // tree node after the byte (1: the root)
    std::uint8_t flags;           // 0: the byte can be taken whole
    std::uint8_t count;           // symbols completed
    std::uint8_t expanded_count;  // characters they expand to
};

byte_transition transitions[(max_inner_node + 1) * 256];
char expansions[(max_inner_node + 1) * 256][16];
// Rows 1..this may hold filled entries; at the start every row is taken for
// used, so that the first forgetting marks them all unknown.
std::uint16_t transitions_used_up_to = max_inner_node;
bool transitions_ready = false;

void fill_transition(std::uint16_t from, unsigned byte) {
    const std::size_t index = std::size_t{from} << 8 | byte;
    byte_transition t{1, 0, 0, 0};
    char* chars = expansions[index];
    std::uint16_t node = from;
    for (int bit = 7; bit >= 0; --bit) {
        const std::int16_t entry = decomp_tree[static_cast<std::size_t>(node) * 2 + ((byte >> bit) & 1u)];
        if (entry > 0) {
            if (entry > max_inner_node) {
                t.flags = step_special;  // left to the bitwise walk, which reports it
                break;
            }
            node = static_cast<std::uint16_t>(entry);
            continue;
        }
        const auto c = static_cast<unsigned char>(-entry);
        if (c == '\n' || c == '\r' || c == 0) t.flags = step_special;
        t.expanded_count = static_cast<std::uint8_t>(t.expanded_count + expand_symbol(c, chars + t.expanded_count));
        ++t.count;
        node = 1;
    }
    t.node = static_cast<std::uint8_t>(node);
    transitions[index] = t;
    if (from > transitions_used_up_to) transitions_used_up_to = from;
}

// Expands the symbols from ex.symbols up to pos, as far as that is safe.
void catch_up(expansion& ex, const char* line, std::size_t pos) {
    while (ex.symbols < pos) {
        const auto c = static_cast<unsigned char>(line[ex.symbols]);
        if (c == 0 || ex.n + 2 >= ex.size) return;
        ex.n += expand_symbol(c, ex.out + ex.n);
        ++ex.symbols;
    }
}

// The line of next_decompressed_line, expanded as get_decompressed_line
// expands it, from block reads and the byte transitions. While the line and its
// expansion stay clear of their limits and of the end of the data, a byte
// whose step holds no line end, CR or zero byte is taken whole, symbols and
// expansion at once; any other byte takes the bitwise walk, and the rest of
// the line is expanded once it is complete.

}  // namespace

void forget_transitions() {
    for (std::size_t i = 256; i < (std::size_t{transitions_used_up_to} + 1) * 256; ++i)
        transitions[i] = byte_transition{1, step_unknown, 0, 0};
    transitions_used_up_to = 0;
    transitions_ready = true;
}

std::size_t decode_line_by_tables(std::FILE* input, char* line, expansion& ex) {
    if (zozodud_damage != nullptr || line == nullptr) return 0;
    line_progress lp;
    if (take_held_over(line, lp)) return lp.length;
    if (input == nullptr) {
        if (charcount < file_size) {
            damage("stream ends before its last symbol");
            return 0;
        }
        return finish_line(line, lp);
    }
    plain_use(input);
    constexpr std::size_t most = 8;            // symbols one byte can complete
    constexpr std::size_t most_expanded = 16;  // and the characters they expand to
    if (!transitions_ready) forget_transitions();
    catch_up(ex, line, lp.pos);
    while (charcount < file_size) {
        if (plain_pos == plain_len && !plain_refill(input)) {
            damage("stream ends before its last symbol");
            return 0;
        }
        // How many bytes may be taken whole before a limit could be reached.
        std::size_t k = plain_len - plain_pos;
        if (ex.symbols != lp.pos || cindex > max_inner_node) k = 0;
        const std::size_t by_data = (file_size - charcount - 1) / most;
        const std::size_t by_line = lp.pos + most < decode_buffer_size
                                        ? (decode_buffer_size - 1 - lp.pos) / most - 1 : 0;
        k = std::min({k, by_data, by_line});
        // The expansion may take up to most_expanded characters a byte.
        const std::size_t out_room = ex.size > most_expanded ? ex.size - most_expanded : 0;
        if (k > 0) {
            // Locals only: the characters written could alias any global.
            // Symbols taken this way are only counted: nothing reads a
            // line's symbols again once they are expanded.
            const unsigned char* in = reinterpret_cast<const unsigned char*>(plain_buffer) + plain_pos;
            const unsigned char* const stop = in + k;
            char* const out = ex.out;
            std::size_t pos = lp.pos;
            std::size_t n = ex.n;
            unsigned at = cindex;
            while (in != stop && n < out_room) {
                const std::size_t index = std::size_t{at} << 8 | *in;
                const byte_transition t = transitions[index];
                if (t.flags != 0) {
                    if (t.flags != step_unknown) break;
                    fill_transition(static_cast<std::uint16_t>(at), *in);
                    continue;
                }
                std::uint64_t first = 0, second = 0;
                std::memcpy(&first, expansions[index], sizeof first);
                std::memcpy(&second, expansions[index] + 8, sizeof second);
                std::memcpy(out + n, &first, sizeof first);
                std::memcpy(out + n + 8, &second, sizeof second);
                n += t.expanded_count;
                pos += t.count;
                at = t.node;
                ++in;
            }
            charcount += static_cast<std::uint32_t>(pos - lp.pos);
            plain_pos = static_cast<std::size_t>(in - reinterpret_cast<const unsigned char*>(plain_buffer));
            lp.pos = ex.symbols = pos;
            ex.n = n;
            cindex = static_cast<std::uint16_t>(at);
            if (in == stop) continue;
        }
        const int byte = static_cast<unsigned char>(plain_buffer[plain_pos++]);
        if (!decode_byte_bits(byte, line, lp) || lp.complete) break;
        catch_up(ex, line, lp.pos);
    }
    if (zozodud_damage != nullptr) return 0;
    return finish_line(line, lp);
}


}  // namespace dudav::zozodud_detail
