// The module zozodud: the state of the file being read, its opening and
// code table, the blank expansion, and the line source that hands the
// reader its lines from plain and compressed files alike.
#include "db/zozodud.h"

#include <algorithm>
#include <cstring>

#include "zozodud_internal.h"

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

namespace zozodud_detail {

std::size_t save_len = 0;

void damage(const char* what) {
    if (zozodud_damage == nullptr) zozodud_damage = what;
}

void clear_save_stuff() {
    std::memset(save_stuff, 0, sizeof save_stuff);
    save_len = 0;
}

}  // namespace zozodud_detail

using namespace zozodud_detail;

namespace {

std::uint32_t little_endian(const unsigned char* p, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace

void zozodud_reset() {
    plain_forget();
    forget_expanded_line();
    forget_tables();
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
    forget_tables();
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

std::size_t take_decoded_lines(std::FILE* fil, const char*& text) {
    text = nullptr;
    std::size_t len = 0;
    if (zozodud_damage != nullptr || !next_block_lines(fil, text, len)) return 0;
    return len;
}

std::size_t get_decompressed_line(char* buf, std::size_t size, std::FILE* fil) {
    if (buf == nullptr || size == 0) return 0;
    buf[0] = '\0';
    if (zozodud_damage != nullptr) return 0;
    // A line decoded ahead in a block is the line the expansion below
    // would give, and too long for buf exactly when it would be.
    char* text = nullptr;
    std::size_t len = 0;
    if (next_block_line(fil, text, len, false)) {
        if (len >= size) {
            damage("expanded line too long");
            return 0;
        }
        std::memcpy(buf, text, len);
        buf[len] = '\0';
        return len;
    }
    next_line_alone = false;
    char work[decode_buffer_size];
    expansion ex{buf, size};
    len = decode_line_by_tables(fil, work, ex);
    std::size_t len1 = 0;
    // The rest of the line, from where the expansion on the way stopped.
    if (len != 0) {
        work[len] = '\0';
        len1 = ex.n + decompress_blanks(work + ex.symbols, buf + ex.n, size - ex.n);
    }
    if (zozodud_damage != nullptr || len == 0) {
        buf[0] = '\0';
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

// A compressed line is expanded whole and handed out in pieces of at most
// line_size - 1 characters, as a long plain line is: a line too long for a
// piece is then one bad line (or a few), diagnosed under its own number,
// and not the end of the file. A decoded line holds fewer than
// decode_buffer_size symbols, each one or two characters, so it always fits.
// A line decoded ahead in a block is handed out where it lies.
char expanded[2 * decode_buffer_size];
char* expanded_text = expanded;
std::size_t expanded_pos = 0;
std::size_t expanded_len = 0;

bool next_expanded_piece(std::FILE* fil, line_view& line) {
    if (expanded_pos == expanded_len) {
        expanded_pos = expanded_len = 0;
        if (!next_block_line(fil, expanded_text, expanded_len, true)) {
            expanded_text = expanded;
            expanded_len = 0;
            if (!get_line(expanded, sizeof expanded, fil)) return false;
            expanded_len = std::strlen(expanded);
        }
    }
    // In place: the reader may end a part of this piece with a zero byte,
    // which leaves the pieces after it as they are.
    line.text = expanded_text + expanded_pos;
    line.len = std::min(expanded_len - expanded_pos, line_size - 1);
    expanded_pos += line.len;
    return true;
}

}  // namespace

void zozodud_detail::forget_expanded_line() { expanded_pos = expanded_len = 0; }

bool next_line(std::FILE* fil, line_view& line) {
    if (fil == nullptr || zozodud_damage != nullptr) return false;
    if (mn == magic_number) return next_expanded_piece(fil, line);
    // A whole plain line of fewer characters than a piece holds, before any
    // CR or zero byte of the block, is the line get_line would copy: it is
    // handed out where it lies.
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
    if (!get_line(piece, sizeof piece, fil)) return false;
    // A zero byte ends the line as far as its parts go.
    line = {piece, std::strlen(piece)};
    return true;
}

}  // namespace dudav
