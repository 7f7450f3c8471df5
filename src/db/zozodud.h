#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace dudav {

inline constexpr std::int32_t magic_number = 0x58190906;
inline constexpr std::size_t header_size = 778;
// Size of the work buffer that receives one decoded (still blank-coded) line.
inline constexpr std::size_t decode_buffer_size = 256;

// The readers and the evaluator have fast paths (table decoding, buffered
// reading, remembered conversions) that print exactly what the plain paths
// print; false selects the plain paths, which stay as the reference the fast
// ones are checked against.
extern bool use_fast_paths;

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
// Next line into buf (size bytes, at least 128): 1, or 0 at the end of the
// data or at the first damage. Plain lines come in pieces of at most
// size - 1 characters with a CR before LF dropped.
int get_line(char* buf, std::size_t size, std::FILE* fil);
// The plain file's read buffer from the next unread byte up to its first
// CR or zero byte (or the end of what was read): [begin, end), false when
// that is empty. Whole lines in it of fewer characters than get_line's
// buffer holds are the lines get_line would return; the reader takes them
// where they lie and tells plain_lines_taken how far it went.
bool plain_lines_in_place(std::FILE* fil, const char*& begin, const char*& end);
void plain_lines_taken(const char* upto);

}  // namespace dudav
