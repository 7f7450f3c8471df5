#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "db/compressed_header.h"

namespace dudav {

// Size of the work buffer that receives one decoded (still blank-coded) line.
inline constexpr std::size_t decode_buffer_size = 256;

// Decoder state of the one file being read.
extern std::int32_t mn;
extern std::int16_t techniques;
extern std::uint32_t file_size;
extern std::uint16_t code[256];
extern std::uint8_t code_length[256];
extern std::int16_t decomp_tree[512];
extern char save_stuff[16];
extern std::uint16_t cindex;
extern std::uint32_t charcount;
// Null while the file being read is sound; otherwise a short description of
// the damage found (the readers stop at the first damage and report it).
extern const char* zozodud_damage;

// Opening steps 1 and 3: cindex = 1, charcount = 0, tables cleared, nothing
// held over, no damage, mn cleared.
void zozodud_reset();
// Opening steps 4 and 5 on a stream opened in binary mode at its start:
// reads the magic into mn; when it matches, reads the rest of the header and
// builds the tree. Returns true when the file is compressed (even if its
// header turned out damaged: see zozodud_damage).
bool zozodud_open(std::FILE* f);
// Builds the tree from code and code_length; a table that is no prefix code,
// needs more than 255 inner nodes or holds a code over 16 bits marks the file
// damaged.
void build_decomp_tree();
std::size_t next_decompressed_line(std::FILE* input, char* line);
// Expands one decoded line into out_line (out_size bytes, terminator
// included). A line that does not fit is cut off and marks the file damaged.
std::size_t decompress_blanks(const char* in_line, char* out_line, std::size_t out_size);
std::size_t get_decompressed_line(char* buf, std::size_t size, std::FILE* fil);
// The lines decoded ahead, all at once: the characters of as many whole
// lines as get_decompressed_line would give one by one with a buffer of
// decode_buffer_size bytes, each with its line feed, valid until the next
// call. 0 when there are none at hand: get_decompressed_line then decodes
// the next line.
std::size_t take_decoded_lines(std::FILE* fil, const char*& text);
// Next line into buf (size bytes, at least 128): 1, or 0 at the end of the
// data or at the first damage. Plain lines come in pieces of at most
// size - 1 characters with a CR before LF dropped.
int get_line(char* buf, std::size_t size, std::FILE* fil);
// The reference line source: get_line's lines and damage, read a character
// and decoded a bit at a time. Slow and plain, it is the oracle the block
// reader and the table decoder are checked against in tests and fuzzing.
int reference_get_line(char* buf, std::size_t size, std::FILE* fil);

// ---------------------------------------------------------------- line source
//
// The reader's one way to a database file, plain or compressed alike.

// A line holds at most line_size - 1 characters with its line end; a longer
// plain line comes in pieces of that many characters.
inline constexpr std::size_t line_size = 128;

// The line is the reader's to change (it may end a part of it with a zero
// byte) until the next call.
struct line_view {
    char* text = nullptr;
    std::size_t len = 0;
};

// Opens a database file for next_line: in binary mode when it is compressed,
// in text mode when it is plain. Null (with errno) when it cannot be opened.
std::FILE* open_line_source(const char* fname);
// The next line (or piece) of the file opened by open_line_source: its
// characters up to and with its line end, cut at a zero byte; a CR before LF
// dropped. Valid until the next call. False at the end of the data or at the
// first damage (see zozodud_damage).
bool next_line(std::FILE* fil, line_view& line);

}  // namespace dudav
