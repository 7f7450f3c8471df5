#include "db/zozodud.h"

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

}  // namespace

void zozodud_reset() {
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
    unsigned char magic[4];
    std::size_t got = std::fread(magic, 1, sizeof magic, f);
    // A short file cannot carry the magic: its top byte (0x58) would be missing.
    mn = static_cast<std::int32_t>(little_endian(magic, got));
    if (got < sizeof magic || mn != magic_number) return false;

    unsigned char header[header_size - 4];
    if (std::fread(header, 1, sizeof header, f) != sizeof header) {
        damage("header cut short");
        return true;
    }
    techniques = static_cast<std::int16_t>(little_endian(header, 2));
    file_size = little_endian(header + 2, 4);
    for (std::size_t v = 0; v < 256; ++v)
        code[v] = static_cast<std::uint16_t>(little_endian(header + 6 + 2 * v, 2));
    std::memcpy(code_length, header + 6 + 512, 256);
    build_decomp_tree();
    return true;
}

void build_decomp_tree() {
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

std::size_t next_decompressed_line(std::FILE* input, char* line) {
    if (zozodud_damage != nullptr || line == nullptr) return 0;

    for (std::size_t k = 0; k < save_len; ++k) {
        line[k] = save_stuff[k];
        if (save_stuff[k] == '\n') {
            std::memmove(save_stuff, save_stuff + k + 1, save_len - (k + 1));
            save_len -= k + 1;
            save_stuff[save_len] = '\0';
            return k + 1;
        }
    }
    std::size_t pos = save_len;
    clear_save_stuff();

    bool complete = false;
    std::size_t length = 0;
    while (charcount < file_size) {
        int byte = input != nullptr ? std::getc(input) : EOF;
        if (byte == EOF) {
            damage("stream ends before its last symbol");
            return 0;
        }
        for (int bit = 7; bit >= 0; --bit) {
            std::size_t slot = static_cast<std::size_t>(cindex) * 2 + ((byte >> bit) & 1);
            if (slot >= 512) {
                damage("code table is not a prefix code");
                return 0;
            }
            const std::int16_t entry = decomp_tree[slot];
            if (entry > 0) {
                if (entry > max_inner_node) {
                    damage("code table is not a prefix code");
                    return 0;
                }
                cindex = static_cast<std::uint16_t>(entry);
                continue;
            }
            // Slots hold -v for the byte v; an empty slot decodes as 0.
            const char symbol = static_cast<char>(static_cast<unsigned char>(-entry));
            if (complete) {
                if (save_len + 1 >= sizeof save_stuff) {
                    damage("too many symbols held over");
                    return 0;
                }
                save_stuff[save_len++] = symbol;
            } else {
                // Room for the line end and the terminating zero the caller adds.
                if (pos + 1 >= decode_buffer_size) {
                    damage("decoded line too long");
                    return 0;
                }
                line[pos] = symbol;
                if (symbol == '\n') {
                    complete = true;
                    length = pos + 1;
                } else if (symbol != '\r') {
                    ++pos;
                }
            }
            ++charcount;
            if (charcount == file_size) break;  // the rest of the byte is padding
            cindex = 1;
        }
        if (complete) {
            save_stuff[save_len] = '\0';
            line[length] = '\0';
            return length;
        }
    }
    line[pos] = '\0';
    return pos;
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
        if (c & 0x80u) {
            out_line[n++] = static_cast<char>(c - 0x80u);
            out_line[n++] = ' ';
        } else {
            out_line[n++] = static_cast<char>(c);
        }
    }
    out_line[n] = '\0';
    return n;
}

std::size_t get_decompressed_line(char* buf, std::size_t size, std::FILE* fil) {
    if (buf != nullptr && size > 0) buf[0] = '\0';
    if (zozodud_damage != nullptr) return 0;
    char work[decode_buffer_size];
    std::size_t len = next_decompressed_line(fil, work);
    std::size_t len1 = 0;
    if (len != 0) {
        work[len] = '\0';
        len1 = decompress_blanks(work, buf, size);
    }
    if (zozodud_damage != nullptr) {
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
    return get_plain_line(buf, size, fil);
}

}  // namespace dudav
