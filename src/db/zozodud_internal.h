#pragma once
// What the files of the module zozodud share among themselves: the block
// read buffer (the plain line source reads lines from it, the table decoder
// its bytes), the decoding steps, and the damage record. Not for other
// modules.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "db/zozodud.h"

namespace dudav::zozodud_detail {

// Number of characters held over in save_stuff. The array is kept
// NUL-terminated as well, but a damaged stream may decode a zero byte, and
// that byte must reach the line it belongs to (where the zero-byte check
// catches it) instead of silently cutting off the characters behind it.
extern std::size_t save_len;

// Inner nodes are numbered 1..255, so the slots 2n and 2n+1 of the deepest
// node stay inside the 512 slots of the tree.
inline constexpr std::int16_t max_inner_node = 255;

// Forgets the rest of a compressed line not yet handed out by next_line.
void forget_expanded_line();

// Records the first damage found in the file being read.
void damage(const char* what);
void clear_save_stuff();

// A symbol with the high bit stands for its character and a blank; writes
// what it expands to and returns how many characters that is.
inline std::size_t expand_symbol(unsigned char c, char* out) {
    out[0] = static_cast<char>(c & 0x7Fu);
    if ((c & 0x80u) == 0) return 1;
    out[1] = ' ';
    return 2;
}

// ------------------------------------------------------------ block buffer
//
// Files are read a large block at a time. The plain line source finds its
// lines in the block with memchr, so a line costs a few block operations
// instead of a library call per character; the table decoder takes its
// bytes from it.
inline constexpr std::size_t plain_block = 1 << 16;
extern char plain_buffer[plain_block];
extern std::size_t plain_pos;
extern std::size_t plain_len;
// Where the next CR and the next zero byte of the block lie (plain_len when
// there is none): files without them, nearly all, then need no search for
// them line by line.
extern std::size_t plain_next_cr;
extern std::size_t plain_next_nul;

std::size_t plain_find(char c, std::size_t from);
// Keeps the unread rest of the block and appends what the file holds next.
bool plain_refill(std::FILE* fil);
void plain_forget();
// Starts over when fil is another file than the one the block came from.
void plain_use(std::FILE* fil);
// The next piece of a plain file (get_line's contract).
int get_plain_line_buffered(char* buf, std::size_t size, std::FILE* fil);

// ----------------------------------------------------------- decoding steps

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
bool take_held_over(char* line, line_progress& lp);
// Walks one input byte through the tree, bit by bit, from cindex. False when
// the file turned out damaged.
bool decode_byte_bits(int byte, char* line, line_progress& lp);
std::size_t finish_line(char* line, const line_progress& lp);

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

// Forgets the decoding tables of the previous code table and the bits read
// ahead from the previous file.
void forget_tables();
// Decodes the next line into line (still blank-coded) through the decoding
// tables, expanding it into ex on the way.
std::size_t decode_line_by_tables(std::FILE* input, char* line, expansion& ex);

}  // namespace dudav::zozodud_detail
