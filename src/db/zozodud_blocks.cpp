// The block decoder: for a code whose lines end at their line feeds and
// nowhere else (every file duzud writes), thousands of lines are decoded at
// once, which spares the work of entering and leaving the decoder per line.
//
// A Huffman stream is one chain of lookups, each waiting for the bits the
// one before it took, so a single decoder leaves most of the processor
// idle. Two chains run side by side here: the first from where the data
// stands, the second from a guess of where the first will be after its
// share. The second starts in the middle of some symbol and decodes noise
// at first, but a prefix code soon falls into step with the true symbol
// boundaries. The first chain runs on past its share until one of its line
// ends lies at the very bit where one of the second chain's does: from
// there both decode the same symbols, so the second chain's lines after
// that line end are the stream's. When they never meet, only the first
// chain's lines are kept.
//
// Only whole lines are handed on. Anything unusual (a line longer than 255
// characters, the end of the data or of the symbols in reach) stops a
// block short, and what lies beyond is left to the line decoder, whose
// rules then decide it.
#include <algorithm>
#include <cstring>

#include "db/zozodud.h"
#include "zozodud_internal.h"

namespace dudav::zozodud_detail {

bool next_line_alone = false;

namespace {

// Lookups per chain and block, and the most the first chain may take on
// past its share to meet the second; lookups go in batches between
// refills of the bit buffer.
constexpr std::size_t batch = 5;
constexpr std::size_t chain_lookups = 2000;
constexpr std::size_t meet_lookups = 500;
static_assert(chain_lookups % batch == 0 && meet_lookups % batch == 0);
// A lookup takes at most this many bits, symbols and characters (one
// symbol of the longest code, or a run).
constexpr std::size_t lookup_bits = longest_code;
constexpr std::size_t lookup_symbols = run_chars;
constexpr std::size_t lookup_chars = run_chars;
// A block line is at most this long with its line feed; it then holds
// fewer than decode_buffer_size symbols, within every limit of a line.
constexpr std::size_t longest_line = decode_buffer_size - 1;

// Where a line feed left a chain: the bit after it, the characters up to
// and with it, and the characters plus 16 times the symbols up to it.
struct line_end {
    std::uint32_t bit;
    std::uint32_t text;
    std::uint32_t sums;
};

// The held-over symbols expand to at most two characters each.
constexpr std::size_t prefix_room = 2 * sizeof save_stuff;
constexpr std::size_t first_text = prefix_room + (chain_lookups + meet_lookups) * lookup_chars + 8;
constexpr std::size_t second_text = chain_lookups * lookup_chars + 8;
char block_text[first_text + second_text];
line_end first_ends[chain_lookups + meet_lookups];
line_end second_ends[chain_lookups];
// The lines of the block, in the order handed out: their ends in
// block_text.
line_end block_lines[2 * chain_lookups + meet_lookups];
std::size_t lines_in_block = 0;
std::size_t line_at = 0;
// Bits the first chain took for its share in the last block: where the
// second chain starts in the next one.
std::size_t share_bits = 0;

struct chain {
    std::uint64_t bits;  // the next bits, at least 57 of them after a reload
    std::size_t bit;     // position of bits in the block buffer
    char* out;
    std::uint64_t sums;
    line_end* ends;
};

inline void reload(chain& c) { c.bits = big_endian_word(plain_buffer + c.bit / 8) << (c.bit % 8); }

inline void end_line(chain& c) {
    *c.ends++ = {static_cast<std::uint32_t>(c.bit), static_cast<std::uint32_t>(c.out - block_text),
                 static_cast<std::uint32_t>(c.sums)};
}

[[gnu::always_inline]] inline void take_run(chain& c, std::uint64_t e) {
    const std::uint64_t chars = e >> 8;
    std::memcpy(c.out, &chars, sizeof chars);
    c.out += (e >> 56) & 0x0Fu;
    c.sums += e >> 56;
    c.bit += run_bits(e);
    c.bits <<= run_bits(e);
}

// A run ending in a line feed, a run not filled yet, or a symbol of a code
// longer than a lookup resolves.
[[gnu::always_inline]] inline void take_odd(chain& c, std::uint64_t e, std::size_t index) {
    if (e == run_unfilled) e = fill_run(index);
    if (e >= run_with_symbols) {
        take_run(c, e);
        if ((e & run_plain) == 0) end_line(c);
        return;
    }
    // The bits left in the batch may be too few for a long code: reload
    // before and after, so the lookups after it keep their bits.
    reload(c);
    const unsigned s = symbol_at(c.bits);
    const auto symbol = static_cast<unsigned char>(s & 0xFFu);
    const std::size_t n = expand_symbol(symbol, c.out);
    c.out += n;
    c.sums += n + 16;
    c.bit += s >> 8;
    reload(c);
    if (symbol == '\n') end_line(c);
}

[[gnu::always_inline]] inline void step(chain& c) {
    const std::size_t index = c.bits >> (64 - first_bits);
    const std::uint64_t e = runs[index];
    if ((e & run_plain) != 0) [[likely]]
        take_run(c, e);
    else
        take_odd(c, e, index);
}

void run_one(chain& c0, std::size_t lookups) {
    chain c = c0;
    for (std::size_t k = 0; k < lookups; k += batch) {
        reload(c);
#pragma GCC unroll 5
        for (std::size_t i = 0; i < batch; ++i) step(c);
    }
    c0 = c;
}

// The two chains interleaved, so that each one's lookups fill the other's
// waits.
void run_two(chain& a0, chain& b0, std::size_t lookups) {
    chain a = a0, b = b0;
    for (std::size_t k = 0; k < lookups; k += batch) {
        reload(a);
        reload(b);
#pragma GCC unroll 5
        for (std::size_t i = 0; i < batch; ++i) {
            step(a);
            step(b);
        }
    }
    a0 = a;
    b0 = b;
}

// The first line end of the first chain, from `from` on, that lies where a
// line end of the second chain does; sets `at` to the second chain's.
// Returns the number of the first chain's line ends when there is none yet,
// and sets `past` when there can be none (the second chain's line ends all
// lie behind).
std::size_t meeting(const chain& a, const chain& b, std::size_t from, std::size_t& at, bool& past) {
    const std::size_t na = static_cast<std::size_t>(a.ends - first_ends);
    const std::size_t nb = static_cast<std::size_t>(b.ends - second_ends);
    past = false;
    for (std::size_t i = from; i < na; ++i) {
        while (at < nb && second_ends[at].bit < first_ends[i].bit) ++at;
        if (at == nb) {
            past = true;
            return na;
        }
        if (second_ends[at].bit == first_ends[i].bit) return i;
    }
    return na;
}

// Takes the lines of the block up to the first one too long; false when
// there is none.
bool commit(std::size_t lines) {
    std::size_t good = 0;
    for (std::uint32_t start = 0; good < lines; ++good) {
        if (block_lines[good].text - start > longest_line) break;
        start = block_lines[good].text;
    }
    if (good == 0) {
        next_line_alone = true;
        return false;
    }
    const line_end& last = block_lines[good - 1];
    charcount += static_cast<std::uint32_t>((last.sums - last.text) / 16 - save_len);
    clear_save_stuff();
    seek_bits(last.bit);
    lines_in_block = good;
    line_at = 0;
    return true;
}

bool decode_block(std::FILE* input) {
    lines_in_block = line_at = 0;
    if (next_line_alone || zozodud_damage != nullptr || input == nullptr) return false;
    read_bits_of(input);
    if (!code_ends_lines_plainly()) return false;
    // A whole line held over is the line decoder's to hand out.
    if (std::memchr(save_stuff, '\n', save_len) != nullptr) return false;

    // Enough bytes for both chains at their longest.
    constexpr std::size_t two_chains_bytes =
        (2 * chain_lookups + meet_lookups) * lookup_bits / 8 + chain_lookups * lookup_bits / 8 + 32;
    if (plain_len - plain_pos < 2 * two_chains_bytes && !stream_ended) refill_keeping_bits(input);
    if (bit_count > 8 * plain_pos) return false;  // the bits at hand are no longer in the block
    const std::size_t start = 8 * plain_pos - bit_count;
    const std::size_t bytes = plain_len - start / 8;
    const std::size_t symbols = file_size - charcount;
    if (charcount > file_size || symbols < save_len + 16) return false;
    // The most lookups one chain may take here, reading no byte beyond the
    // data and decoding no symbol beyond the stated size.
    const std::size_t room = std::min(bytes > 16 ? (bytes - 16) * 8 / lookup_bits : 0,
                                      (symbols - save_len - 16) / lookup_symbols);

    // The held-over symbols begin the first line.
    chain a{0, start, block_text, 0, first_ends};
    for (std::size_t k = 0; k < save_len; ++k)
        a.out += expand_symbol(static_cast<unsigned char>(save_stuff[k]), a.out);
    a.sums = static_cast<std::uint64_t>(a.out - block_text) + 16 * save_len;

    const bool two = share_bits != 0 && room >= 2 * chain_lookups + meet_lookups &&
                     bytes * 8 >= share_bits + 2 * chain_lookups * lookup_bits + 8 * 16;
    if (!two) {
        const std::size_t lookups = std::min(chain_lookups, room) / batch * batch;
        if (lookups == 0) return false;
        run_one(a, lookups);
        if (lookups == chain_lookups) share_bits = a.bit - start;
        const std::size_t lines = static_cast<std::size_t>(a.ends - first_ends);
        std::copy(first_ends, a.ends, block_lines);
        return commit(lines);
    }

    chain b{0, start + share_bits, block_text + first_text, 0, second_ends};
    run_two(a, b, chain_lookups);
    share_bits = a.bit - start;
    std::size_t at = 0, met = 0, from = 0;
    bool past = false;
    for (std::size_t more = 0;; more += batch) {
        met = meeting(a, b, from, at, past);
        if (met < static_cast<std::size_t>(a.ends - first_ends) || past || more == meet_lookups)
            break;
        from = met;
        run_one(a, batch);
    }
    const std::size_t na = static_cast<std::size_t>(a.ends - first_ends);
    if (met == na) {
        std::copy(first_ends, a.ends, block_lines);
        return commit(na);
    }

    // The first chain's lines up to the meeting, then the second chain's
    // after it, moved to follow them.
    std::copy(first_ends, first_ends + met + 1, block_lines);
    const line_end& joint = first_ends[met];
    const line_end& from_b = second_ends[at];
    const std::size_t nb = static_cast<std::size_t>(b.ends - second_ends);
    std::memmove(block_text + joint.text, block_text + from_b.text,
                 second_ends[nb - 1].text - from_b.text);
    std::size_t lines = met + 1;
    for (std::size_t j = at + 1; j < nb; ++j)
        block_lines[lines++] = {second_ends[j].bit,
                                joint.text + (second_ends[j].text - from_b.text),
                                joint.sums + (second_ends[j].sums - from_b.sums)};
    return commit(lines);
}

}  // namespace

bool next_block_line(std::FILE* input, char*& text, std::size_t& len) {
    if (line_at == lines_in_block && !decode_block(input)) return false;
    const std::uint32_t begin = line_at == 0 ? 0 : block_lines[line_at - 1].text;
    text = block_text + begin;
    len = block_lines[line_at].text - begin;
    ++line_at;
    return true;
}

bool next_block_lines(std::FILE* input, const char*& text, std::size_t& len) {
    if (line_at == lines_in_block && !decode_block(input)) return false;
    const std::uint32_t begin = line_at == 0 ? 0 : block_lines[line_at - 1].text;
    text = block_text + begin;
    len = block_lines[lines_in_block - 1].text - begin;
    line_at = lines_in_block;
    return true;
}

void forget_blocks() {
    lines_in_block = line_at = 0;
    share_bits = 0;
    next_line_alone = false;
}

}  // namespace dudav::zozodud_detail
