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
// instead of a library call per character; the decoders take their bytes
// from it, and a block of compressed text covers several groups of lines.
inline constexpr std::size_t plain_block = 1 << 19;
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
// Where the bytes of a compressed stream come from: the file's stream, or,
// for the thread that decodes ahead, a descriptor of its own read at an
// offset (the stream is its caller's, and may be closed at any time).
// A read through the descriptor that fails is no end of the data: the
// thread stops there, and the reader's own read of the same bytes meets the
// error and reports it as any read error.
struct byte_source {
    std::FILE* file = nullptr;
    int fd = -1;
    long long offset = 0;
    bool failed = false;
};
// As plain_refill, for a compressed stream: no search for CRs and zero
// bytes, which only plain lines need.
bool block_refill(byte_source& src);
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

// Forgets the decoding tables of the previous code table, the bits read
// ahead from the previous file and the lines decoded ahead in blocks.
void forget_tables();
// Decodes the next line into line (still blank-coded) through the decoding
// tables, expanding it into ex on the way.
std::size_t decode_line_by_tables(std::FILE* input, char* line, expansion& ex);

// ---------------------------------------------------------- decoding tables
//
// Shared by the line decoder and the block decoder. An entry of `runs`
// resolves the whole symbols at the front of the next first_bits bits:
// bytes 0 to 5 hold up to run_chars characters (stored as they are: the
// next store covers the bytes after them), byte 6 the bits they take, byte
// 7 the number of characters (bits 0 to 2) and run_odd. A symbol with a
// blank stays marked among them as its own byte, with the high bit, before
// the blank: unmark() turns the text plain afterwards and counts them, so
// that the symbols need no count of their own per lookup. A run never holds
// a CR or a zero byte and ends at a line feed; run_odd marks the runs that
// end in one and the entries without symbols, which send the next symbol
// the careful way.
inline constexpr unsigned first_bits = 11;
inline constexpr std::size_t first_size = std::size_t{1} << first_bits;
inline constexpr unsigned longest_code = 16;
inline constexpr unsigned second_bits = longest_code - first_bits;
inline constexpr std::size_t second_size = std::size_t{1} << second_bits;
inline constexpr unsigned run_chars = 6;
inline constexpr std::uint64_t run_odd = std::uint64_t{1} << 63;
inline constexpr std::uint64_t run_unfilled = 0;
inline constexpr unsigned run_bits(std::uint64_t e) { return (e >> 48) & 0x1Fu; }
inline constexpr unsigned run_length(std::uint64_t e) { return (e >> 56) & 0x07u; }
// Runs without a line feed, the common case, are the positive entries.
inline constexpr bool run_plain(std::uint64_t e) { return static_cast<std::int64_t>(e) > 0; }

// A symbol as it stands in a run: its byte, and a blank after a marked one.
inline std::size_t mark_symbol(unsigned char c, char* out) {
    out[0] = static_cast<char>(c);
    if ((c & 0x80u) == 0) return 1;
    out[1] = ' ';
    return 2;
}
// Turns n marked characters plain; returns how many were marked.
std::size_t unmark(char* text, std::size_t n);

extern std::uint64_t runs[first_size];
// One symbol: the byte in the low 8 bits and its code length above them;
// or, with second_level, the tree node reached after first_bits bits, whose
// rows in second_symbols resolve the rest of the code.
inline constexpr std::uint16_t second_level = 0x8000;
extern std::uint16_t first_symbols[first_size];
extern std::uint16_t second_symbols[(max_inner_node + 1) * second_size];
extern bool second_built[max_inner_node + 1];

// Fills the entry of runs at index on its first use and returns it.
std::uint64_t fill_run(std::size_t index);
void build_second(unsigned node);

// The symbol at the front of `window` (its top longest_code bits), as
// byte | code length << 8.
inline unsigned symbol_at(std::uint64_t window) {
    const std::uint16_t e = first_symbols[window >> (64 - first_bits)];
    if ((e & second_level) == 0) return e;
    const unsigned node = e & 0xFFu;
    if (!second_built[node]) build_second(node);
    const std::size_t rest = (window >> (64 - longest_code)) & (second_size - 1);
    return second_symbols[std::size_t{node} * second_size + rest];
}

// Builds the tables for the current tree on first use. False when the tree
// is none build_decomp_tree makes: the bitwise walk reads it then.
bool tables_for_tree();
// Whether every line of the current code ends at its line feed and nowhere
// else, as in every file duzud writes: no symbol decodes to a CR or a zero
// byte or expands to one or to a line feed, and no slot of the tree is
// empty. Only then are lines decoded ahead in blocks.
bool code_ends_lines_plainly();

// The bit buffer: its next bit is bit 63, bit_count of them are the
// stream's. Only whole bytes are loaded, so bit_count % 8 bits of the byte
// being decoded are left, and the bytes loaded are still in the block buffer
// just before plain_pos (a refill keeps them), so that the position of the
// next bit is plain_pos * 8 - bit_count.
extern std::uint64_t bit_buffer;
extern unsigned bit_count;
extern bool stream_ended;  // the file has no more blocks to give
// Starts over when input is another file than the one the bits came from.
void read_bits_of(std::FILE* input);
// Refills the block buffer, keeping the bytes in the bit buffer.
bool refill_keeping_bits(byte_source& src);
// Moves the bit buffer to a position in the block buffer, in bits.
void seek_bits(std::size_t bit);

inline std::uint64_t big_endian_word(const char* p) {
    std::uint64_t w;
    __builtin_memcpy(&w, p, sizeof w);
    return __builtin_bswap64(w);
}

// ------------------------------------------------------------ block decoder
//
// Blocks of lines decoded at once by chains of lookups abreast: the
// lookups per chain and block, and the most a chain may take on past its
// share to meet the next.
inline constexpr std::size_t chains_abreast = 4;
inline constexpr std::size_t chain_lookups = 2000;
inline constexpr std::size_t meet_lookups = 500;
// A chain's line ends, and its text: its lookups and the way to the next
// chain, with the held-over symbols (two characters each at most) before
// the first.
inline constexpr std::size_t chain_ends = chain_lookups + meet_lookups;
inline constexpr std::size_t chain_text = 2 * sizeof save_stuff + chain_ends * run_chars + 8;

// Where a line feed left a chain: the bit after it, and where its text
// ends (with the line feed) in the text of the group.
struct line_end {
    std::uint32_t bit;
    std::uint32_t text;
};

// Lines of several blocks, handed out in order: their ends in text. A block
// is decoded past the end of either, into the room after it.
inline constexpr std::size_t group_text = 1 << 18;
inline constexpr std::size_t group_lines = 1 << 13;
struct group {
    char text[group_text + chains_abreast * chain_text];
    line_end lines[group_lines + chains_abreast * chain_ends];
    std::size_t n_lines = 0;
    std::size_t at = 0;
    std::size_t len = 0;
    // Symbols decoded when its last line had been.
    std::uint32_t charcount = 0;
};

// Decodes blocks from where the bit buffer stands into g until it is full
// (true) or no block can be decoded. count stands for charcount.
bool fill(group& g, std::uint32_t& count, byte_source& src);
// Forgets where the chains of the last block stood: a new file.
void forget_block_guess();

// The groups hand them out.

// The next line decoded ahead, expanded, with its line feed (at most 255
// characters): false when none is at hand and none can be decoded now, as
// near the end of the data; get_line then decodes a line at a time. With
// `ahead`, a large file has its next lines decoded on a second thread
// while these are read.
bool next_block_line(std::FILE* input, char*& text, std::size_t& len, bool ahead);
// The lines of the block not handed out yet, as one text.
bool next_block_lines(std::FILE* input, const char*& text, std::size_t& len);
void forget_blocks();
// The next line is to be decoded a line at a time (a block found it longer
// than a block line may be).
extern bool next_line_alone;

}  // namespace dudav::zozodud_detail
