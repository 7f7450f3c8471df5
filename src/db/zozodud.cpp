#include "db/zozodud.h"

#include <algorithm>
#include <cstring>

namespace dudav {

std::int32_t mn = 0;
std::int16_t techniques = 0;
std::uint32_t file_size = 0;
std::uint16_t code[256];
std::uint8_t code_length[256];
std::int16_t decomp_tree[512];
char save_stuff[16];
std::uint16_t cindex = 1;
std::uint32_t charcount = 0;
const char* zozodud_damage = nullptr;

namespace {

// Number of characters held over in save_stuff. The array is kept
// NUL-terminated as well, but a damaged stream may decode a zero byte, and
// that byte must reach the line it belongs to (where the zero-byte check
// catches it) instead of silently cutting off the characters behind it.
std::size_t save_len = 0;

// Inner nodes are numbered 1..255, so the slots 2n and 2n+1 of the deepest
// node stay inside the 512 slots of the tree.
constexpr std::int16_t max_inner_node = 255;

void damage(const char* what) {
    if (zozodud_damage == nullptr) zozodud_damage = what;
}

void clear_save_stuff() {
    std::memset(save_stuff, 0, sizeof save_stuff);
    save_len = 0;
}

std::uint32_t little_endian(const unsigned char* p, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

int get_plain_line(char* buf, std::size_t size, std::FILE* fil) {
    std::size_t n = 0;
    while (n + 1 < size) {
        int c = std::getc(fil);
        if (c == EOF) break;
        if (c == '\r') {
            // DOS text mode: CR LF arrives as a single LF, even when the CR
            // would have been the last character of a piece.
            int next = std::getc(fil);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, fil);
        }
        buf[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buf[n] = '\0';
    return n > 0 ? 1 : 0;
}

// Buffered reading of plain files: a large block at a time, lines found with
// memchr, so a line costs a few block operations instead of a library call
// per character. The pieces it returns are those of get_plain_line exactly.
constexpr std::size_t plain_block = 1 << 16;
char plain_buffer[plain_block];
std::size_t plain_pos = 0;
std::size_t plain_len = 0;
// Where the next CR and the next zero byte of the block lie (plain_len when
// there is none): files without them, nearly all, then need no search for
// them line by line.
std::size_t plain_next_cr = 0;
std::size_t plain_next_nul = 0;
std::FILE* plain_file = nullptr;

// A symbol with the high bit stands for its character and a blank; writes
// what it expands to and returns how many characters that is.
std::size_t expand_symbol(unsigned char c, char* out) {
    out[0] = static_cast<char>(c & 0x7Fu);
    if ((c & 0x80u) == 0) return 1;
    out[1] = ' ';
    return 2;
}

std::size_t plain_find(char c, std::size_t from) {
    const void* at = std::memchr(plain_buffer + from, c, plain_len - from);
    return at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - plain_buffer)
                         : plain_len;
}

// Keeps the unread rest of the block and appends what the file holds next.
bool plain_refill(std::FILE* fil) {
    const std::size_t rest = plain_len - plain_pos;
    std::memmove(plain_buffer, plain_buffer + plain_pos, rest);
    plain_pos = 0;
    plain_len = rest + std::fread(plain_buffer + rest, 1, plain_block - rest, fil);
    plain_next_cr = plain_find('\r', 0);
    plain_next_nul = plain_find('\0', 0);
    return plain_len > rest;
}

void plain_forget() {
    plain_pos = plain_len = plain_next_cr = plain_next_nul = 0;
    plain_file = nullptr;
}

void plain_use(std::FILE* fil) {
    if (fil == plain_file) return;
    plain_forget();
    plain_file = fil;
}

int get_plain_line_buffered(char* buf, std::size_t size, std::FILE* fil) {
    plain_use(fil);
    std::size_t n = 0;
    while (n + 1 < size) {
        if (plain_pos == plain_len && !plain_refill(fil)) break;
        const char* p = plain_buffer + plain_pos;
        const std::size_t room = size - 1 - n;
        const std::size_t avail = plain_len - plain_pos;
        std::size_t take = avail < room ? avail : room;
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', take));
        if (nl != nullptr) take = static_cast<std::size_t>(nl - p) + 1;
        if (plain_next_cr >= plain_pos + take) {
            std::memcpy(buf + n, p, take);
            n += take;
            plain_pos += take;
            if (nl != nullptr) break;
            continue;
        }
        // Up to the CR, then the CR itself: CR LF is one line end, a CR
        // before anything else (or at the end of the file) stays.
        const std::size_t before = plain_next_cr - plain_pos;
        std::memcpy(buf + n, p, before);
        n += before;
        plain_pos += before + 1;
        if (plain_pos == plain_len) plain_refill(fil);
        else plain_next_cr = plain_find('\r', plain_pos);
        if (plain_pos < plain_len && plain_buffer[plain_pos] == '\n') {
            ++plain_pos;
            buf[n++] = '\n';
            break;
        }
        buf[n++] = '\r';
    }
    buf[n] = '\0';
    return n > 0 ? 1 : 0;
}

// ------------------------------------------------------ decoding by tables
//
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

void forget_transitions() {
    for (std::size_t i = 256; i < (std::size_t{transitions_used_up_to} + 1) * 256; ++i)
        transitions[i] = byte_transition{1, step_unknown, 0, 0};
    transitions_used_up_to = 0;
    transitions_ready = true;
}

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

}  // namespace

void zozodud_reset() {
    plain_forget();
    forget_transitions();
    cindex = 1;
    charcount = 0;
    mn = 0;
    techniques = 0;
    file_size = 0;
    std::memset(code, 0, sizeof code);
    std::memset(code_length, 0, sizeof code_length);
    std::memset(decomp_tree, 0, sizeof decomp_tree);
    clear_save_stuff();
    zozodud_damage = nullptr;
}

bool zozodud_open(std::FILE* f) {
    if (f == nullptr) return false;
    unsigned char header[header_size];
    const std::size_t got = std::fread(header, 1, techniques_at, f);
    // A short file cannot carry the magic: its top byte (0x58) would be missing.
    mn = static_cast<std::int32_t>(little_endian(header, got));
    if (got < techniques_at || mn != magic_number) return false;

    if (std::fread(header + techniques_at, 1, header_size - techniques_at, f) !=
        header_size - techniques_at) {
        damage("header cut short");
        return true;
    }
    const compressed_header h = header_fields(header);
    techniques = static_cast<std::int16_t>(h.techniques);
    file_size = h.file_size;
    std::copy(h.code.begin(), h.code.end(), code);
    std::copy(h.code_length.begin(), h.code_length.end(), code_length);
    build_decomp_tree();
    return true;
}

void build_decomp_tree() {
    forget_transitions();
    // A leaf for the byte 0 holds 0 like an empty slot, so the validation
    // keeps its own record of what each slot holds.
    enum : unsigned char { empty, inner, leaf };
    unsigned char kind[512] = {};
    std::memset(decomp_tree, 0, sizeof decomp_tree);
    decomp_tree[1] = 1;
    kind[1] = inner;
    std::int16_t last_node = 1;

    for (int v = 0; v < 256; ++v) {
        const unsigned length = code_length[v];
        if (length == 0) continue;
        if (length > 16) {
            damage("code longer than 16 bits");
            return;
        }
        std::size_t index = 1;
        for (unsigned p = length - 1; p >= 1; --p) {
            index = static_cast<std::size_t>(decomp_tree[index]) * 2 + ((code[v] >> p) & 1u);
            if (kind[index] == leaf) {
                damage("code table is not a prefix code");
                return;
            }
            if (kind[index] == empty) {
                if (last_node == max_inner_node) {
                    damage("code table needs more than 255 tree nodes");
                    return;
                }
                decomp_tree[index] = ++last_node;
                kind[index] = inner;
            }
        }
        index = static_cast<std::size_t>(decomp_tree[index]) * 2 + (code[v] & 1u);
        if (kind[index] != empty) {
            // Either the same code twice, or this code leads on to a longer one.
            damage("code table is not a prefix code");
            return;
        }
        decomp_tree[index] = static_cast<std::int16_t>(-v);
        kind[index] = leaf;
    }
}

namespace {

// Where the line being decoded stands: pos characters so far, and once its
// line end has been decoded, its length (the symbols after it in the same
// byte are held over for the next line).
struct line_progress {
    std::size_t pos = 0;
    bool complete = false;
    std::size_t length = 0;
};

// Copies the symbols held over from the byte that ended the previous line.
// Returns true when they hold a whole line, which is then in line.
bool take_held_over(char* line, line_progress& lp) {
    for (std::size_t k = 0; k < save_len; ++k) {
        line[k] = save_stuff[k];
        if (save_stuff[k] == '\n') {
            std::memmove(save_stuff, save_stuff + k + 1, save_len - (k + 1));
            save_len -= k + 1;
            save_stuff[save_len] = '\0';
            lp.length = k + 1;
            return true;
        }
    }
    lp.pos = save_len;
    clear_save_stuff();
    return false;
}

// Walks one input byte through the tree, bit by bit, from cindex. False when
// the file turned out damaged.
bool decode_byte_bits(int byte, char* line, line_progress& lp) {
    for (int bit = 7; bit >= 0; --bit) {
        std::size_t slot = static_cast<std::size_t>(cindex) * 2 + ((byte >> bit) & 1);
        if (slot >= 512) {
            damage("code table is not a prefix code");
            return false;
        }
        const std::int16_t entry = decomp_tree[slot];
        if (entry > 0) {
            if (entry > max_inner_node) {
                damage("code table is not a prefix code");
                return false;
            }
            cindex = static_cast<std::uint16_t>(entry);
            continue;
        }
        // Slots hold -v for the byte v; an empty slot decodes as 0.
        const char symbol = static_cast<char>(static_cast<unsigned char>(-entry));
        if (lp.complete) {
            if (save_len + 1 >= sizeof save_stuff) {
                damage("too many symbols held over");
                return false;
            }
            save_stuff[save_len++] = symbol;
        } else {
            // Room for the line end and the terminating zero the caller adds.
            if (lp.pos + 1 >= decode_buffer_size) {
                damage("decoded line too long");
                return false;
            }
            line[lp.pos] = symbol;
            if (symbol == '\n') {
                lp.complete = true;
                lp.length = lp.pos + 1;
            } else if (symbol != '\r') {
                ++lp.pos;
            }
        }
        ++charcount;
        if (charcount == file_size) break;  // the rest of the byte is padding
        cindex = 1;
    }
    return true;
}

std::size_t finish_line(char* line, const line_progress& lp) {
    if (lp.complete) {
        save_stuff[save_len] = '\0';
        line[lp.length] = '\0';
        return lp.length;
    }
    line[lp.pos] = '\0';
    return lp.pos;
}

}  // namespace

std::size_t next_decompressed_line(std::FILE* input, char* line) {
    if (zozodud_damage != nullptr || line == nullptr) return 0;
    line_progress lp;
    if (take_held_over(line, lp)) return lp.length;
    while (charcount < file_size) {
        const int byte = input != nullptr ? std::getc(input) : EOF;
        if (byte == EOF) {
            damage("stream ends before its last symbol");
            return 0;
        }
        if (!decode_byte_bits(byte, line, lp)) return 0;
        if (lp.complete) break;
    }
    return finish_line(line, lp);
}

namespace {

// The blank expansion of a line, done while it is decoded: out holds the
// expansion of the first `symbols` symbols of the line. It keeps pace only
// while nothing could make the expansion differ from one done afterwards
// (a zero byte, or an overflow of out); the rest of the line is expanded
// once it is complete.
struct expansion {
    char* out = nullptr;
    std::size_t size = 0;
    std::size_t n = 0;
    std::size_t symbols = 0;
};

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

}  // namespace

std::size_t decompress_blanks(const char* in_line, char* out_line, std::size_t out_size) {
    if (in_line == nullptr || out_line == nullptr || out_size == 0) {
        if (in_line != nullptr && in_line[0] != '\0') damage("expanded line too long");
        return 0;
    }
    std::size_t n = 0;
    for (const char* p = in_line; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const std::size_t need = (c & 0x80u) ? 2 : 1;
        if (n + need >= out_size) {
            damage("expanded line too long");
            break;
        }
        n += expand_symbol(c, out_line + n);
    }
    out_line[n] = '\0';
    return n;
}

std::size_t get_decompressed_line(char* buf, std::size_t size, std::FILE* fil) {
    if (buf != nullptr && size > 0) buf[0] = '\0';
    if (zozodud_damage != nullptr) return 0;
    char work[decode_buffer_size];
    std::size_t len = 0;
    std::size_t len1 = 0;
    if (buf != nullptr && size > 0) {
        expansion ex{buf, size};
        len = decode_line_by_tables(fil, work, ex);
        // The rest of the line, from where the expansion on the way stopped.
        if (len != 0) {
            work[len] = '\0';
            len1 = ex.n + decompress_blanks(work + ex.symbols, buf + ex.n, size - ex.n);
        }
    }
    if (zozodud_damage != nullptr || len == 0) {
        if (buf != nullptr && size > 0) buf[0] = '\0';
        return 0;
    }
    // Every symbol expands to one or two characters, so only a zero byte
    // (which ends the expansion early) can make the expanded line shorter.
    if (len1 < len) {
        damage("zero byte inside a line");
        buf[0] = '\0';
        return 0;
    }
    return len1;
}

int get_line(char* buf, std::size_t size, std::FILE* fil) {
    if (buf == nullptr || size < 2 || fil == nullptr) {
        if (buf != nullptr && size > 0) buf[0] = '\0';
        return 0;
    }
    if (zozodud_damage != nullptr) {
        buf[0] = '\0';
        return 0;
    }
    if (mn == magic_number) return get_decompressed_line(buf, size, fil) != 0 ? 1 : 0;
    return get_plain_line_buffered(buf, size, fil);
}

int reference_get_line(char* buf, std::size_t size, std::FILE* fil) {
    if (buf == nullptr || size < 2 || fil == nullptr) {
        if (buf != nullptr && size > 0) buf[0] = '\0';
        return 0;
    }
    buf[0] = '\0';
    if (zozodud_damage != nullptr) return 0;
    if (mn != magic_number) return get_plain_line(buf, size, fil);
    char work[decode_buffer_size];
    const std::size_t len = next_decompressed_line(fil, work);
    if (len == 0 || zozodud_damage != nullptr) return 0;
    work[len] = '\0';
    const std::size_t len1 = decompress_blanks(work, buf, size);
    if (zozodud_damage != nullptr) {
        buf[0] = '\0';
        return 0;
    }
    if (len1 < len) {
        damage("zero byte inside a line");
        buf[0] = '\0';
        return 0;
    }
    return 1;
}

std::FILE* open_line_source(const char* fname) {
    zozodud_reset();
    std::FILE* f = std::fopen(fname, "rb");
    if (f == nullptr || zozodud_open(f)) return f;
    // A plain file is read again from its start, in text mode.
    std::fclose(f);
    return std::fopen(fname, "r");
}

namespace {

// The piece of a line that does not lie whole in the read buffer.
char piece[line_size];

}  // namespace

bool next_line(std::FILE* fil, line_view& line) {
    if (fil == nullptr || zozodud_damage != nullptr) return false;
    if (mn != magic_number) {
        // A whole plain line of fewer characters than a piece holds, before
        // any CR or zero byte of the block, is the line get_line would copy:
        // it is handed out where it lies.
        plain_use(fil);
        if (plain_pos == plain_len) plain_refill(fil);
        if (plain_next_cr < plain_pos) plain_next_cr = plain_find('\r', plain_pos);
        if (plain_next_nul < plain_pos) plain_next_nul = plain_find('\0', plain_pos);
        const std::size_t end = std::min({plain_next_cr, plain_next_nul, plain_pos + line_size - 1});
        char* p = plain_buffer + plain_pos;
        if (const void* nl = std::memchr(p, '\n', end - plain_pos); nl != nullptr) {
            line.len = static_cast<std::size_t>(static_cast<const char*>(nl) - p) + 1;
            line.text = p;
            plain_pos += line.len;
            return true;
        }
    }
    if (!get_line(piece, sizeof piece, fil)) return false;
    // A zero byte ends the line as far as its parts go.
    line = {piece, std::strlen(piece)};
    return true;
}

}  // namespace dudav
