// The block decoder: for a code whose lines end at their line feeds and
// nowhere else (every file duzud writes), thousands of lines are decoded at
// once, which spares the work of entering and leaving the decoder per line.
//
// A Huffman stream is one chain of lookups, each waiting for the bits the
// one before it took, so a single decoder leaves most of the processor
// idle. Several chains run side by side here: the first from where the data
// stands, each other one from a guess of where the one before it will be
// after its share. A chain that starts in the middle of a symbol decodes
// noise at first, but a prefix code soon falls into step with the true
// symbol boundaries. Each chain runs on past its share until one of its line
// ends lies at the very bit where one of the next chain's does: from there
// both decode the same symbols, so the next chain's lines after that line
// end are the stream's. Where two chains never meet, the lines end with the
// first of them.
//
// Only whole lines are handed on. Anything unusual (a line longer than 255
// characters, the end of the data or of the symbols in reach) stops a
// block short, and what lies beyond is left to the line decoder, whose
// rules then decide it.
//
// Blocks are gathered in groups. On a large file a second thread decodes
// the next group while the reader works through the lines of this one; it
// touches nothing but the decoder's own state, which nobody else uses until
// it is done, and never the file: the read buffer is refilled before it
// starts.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

#include "db/zozodud.h"
#include "zozodud_internal.h"

namespace dudav::zozodud_detail {

bool next_line_alone = false;

namespace {

// Lookups per chain and block, and the most a chain may take on past its
// share to meet the next; lookups go in batches between refills of the bit
// buffer.
constexpr std::size_t chains_abreast = 2;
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

// The text of one chain: its lookups and the way to the next chain, with
// the held-over symbols (two characters each at most) before the first.
constexpr std::size_t chain_ends = chain_lookups + meet_lookups;
constexpr std::size_t chain_text = 2 * sizeof save_stuff + chain_ends * lookup_chars + 8;
line_end ends_of[chains_abreast][chain_ends];

// Lines of several blocks, handed out in order: their ends in text.
constexpr std::size_t group_text = plain_block;
constexpr std::size_t group_lines = 1 << 14;
struct group {
    char text[group_text + chains_abreast * chain_text];
    line_end lines[group_lines + chains_abreast * chain_ends];
    std::size_t n_lines = 0;
    std::size_t at = 0;
    std::size_t len = 0;
    // Symbols decoded when its last line had been.
    std::uint32_t charcount = 0;
};
group groups[2];
group* serving = nullptr;
std::FILE* groups_file = nullptr;

// Bits the first chain took for its share in the last block: where the
// next chain starts in the next one.
std::size_t share_bits = 0;

struct chain {
    std::uint64_t bits;  // the next bits, at least 57 of them after a reload
    std::size_t bit;     // position of bits in the block buffer
    char* out;
    std::uint64_t sums;
    line_end* ends;
    const char* text;  // where the text of its block begins
};

inline void reload(chain& c) { c.bits = big_endian_word(plain_buffer + c.bit / 8) << (c.bit % 8); }

inline void end_line(chain& c) {
    *c.ends++ = {static_cast<std::uint32_t>(c.bit), static_cast<std::uint32_t>(c.out - c.text),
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

// The chains interleaved, so that each one's lookups fill the others'
// waits.
template <std::size_t N>
void run_chains(chain* c0, std::size_t lookups) {
    chain c[N];
    std::copy(c0, c0 + N, c);
    for (std::size_t k = 0; k < lookups; k += batch) {
        for (std::size_t i = 0; i < N; ++i) reload(c[i]);
#pragma GCC unroll 5
        for (std::size_t j = 0; j < batch; ++j) {
            for (std::size_t i = 0; i < N; ++i) step(c[i]);
        }
    }
    std::copy(c, c + N, c0);
}

std::size_t ends_in(const chain& c, std::size_t i) {
    return static_cast<std::size_t>(c.ends - ends_of[i]);
}

// Runs chain i on until one of its line ends lies where one of chain i+1's
// does. Returns the number of that line end of chain i and sets `at` to
// chain i+1's; returns the number of chain i's line ends when they never
// meet.
std::size_t meet(chain* c, std::size_t i, std::size_t& at) {
    const line_end* const mine = ends_of[i];
    const line_end* const next = ends_of[i + 1];
    const std::size_t theirs = ends_in(c[i + 1], i + 1);
    at = 0;
    std::size_t from = 0;
    for (std::size_t more = 0;; more += batch) {
        const std::size_t have = ends_in(c[i], i);
        for (; from < have; ++from) {
            while (at < theirs && next[at].bit < mine[from].bit) ++at;
            if (at == theirs) return have;  // all of the next chain's lie behind
            if (next[at].bit == mine[from].bit) return from;
        }
        if (more == meet_lookups) return have;
        run_chains<1>(c + i, batch);
    }
}

// Takes the lines of the block up to the first one too long into the
// group, from `first` (the lines of the block start at g.text + g.len).
bool commit(group& g, std::size_t first, std::uint32_t& count) {
    std::size_t good = first;
    for (std::uint32_t start = static_cast<std::uint32_t>(g.len); good < g.n_lines; ++good) {
        if (g.lines[good].text - start > longest_line) break;
        start = g.lines[good].text;
    }
    g.n_lines = good;
    if (good == first) {
        next_line_alone = true;
        return false;
    }
    const line_end& last = g.lines[good - 1];
    const std::uint32_t chars = last.text - static_cast<std::uint32_t>(g.len);
    count += static_cast<std::uint32_t>((last.sums - chars) / 16 - save_len);
    if (save_len != 0) clear_save_stuff();
    seek_bits(last.bit);
    g.len = last.text;
    return true;
}

// Bytes a block of every chain may read at most past its start.
constexpr std::size_t block_bytes =
    ((chains_abreast + 1) * chain_lookups + meet_lookups) * lookup_bits / 8 + 32;

// Decodes one block from where the bit buffer stands and adds its lines to
// g. `count` stands for charcount. A block never refills the read buffer
// without `input`.
bool decode_block(group& g, std::uint32_t& count, std::FILE* input) {
    if (next_line_alone || !code_ends_lines_plainly()) return false;
    // A whole line held over is the line decoder's to hand out.
    if (std::memchr(save_stuff, '\n', save_len) != nullptr) return false;
    if (plain_len - plain_pos < block_bytes && !stream_ended) {
        if (input == nullptr) return false;
        refill_keeping_bits(input);
    }
    if (bit_count > 8 * plain_pos) return false;  // the bits at hand are no longer in the block
    const std::size_t start = 8 * plain_pos - bit_count;
    const std::size_t bytes = plain_len - start / 8;
    if (count > file_size || file_size - count < save_len + 16) return false;
    const std::size_t symbols = file_size - count - save_len - 16;
    // The most lookups all chains together may take here, reading no byte
    // beyond the data and decoding no symbol beyond the stated size.
    const std::size_t room =
        std::min(bytes > 16 ? (bytes - 16) * 8 / lookup_bits : 0, symbols / lookup_symbols);

    char* const text = g.text + g.len;
    chain c[chains_abreast];
    for (std::size_t i = 0; i < chains_abreast; ++i)
        c[i] = {0, start + i * share_bits, text + i * chain_text, 0, ends_of[i], g.text};
    // The held-over symbols begin the first line.
    for (std::size_t k = 0; k < save_len; ++k)
        c[0].out += expand_symbol(static_cast<unsigned char>(save_stuff[k]), c[0].out);
    c[0].sums = static_cast<std::uint64_t>(c[0].out - text) + 16 * save_len;

    const std::size_t first = g.n_lines;
    const auto take = [&](std::size_t i, std::size_t from, std::size_t to, const line_end& joint,
                          const line_end& at) {
        // Lines from..to of chain i, their text moved to follow the lines
        // before them, which end at joint; chain i shares the line end at.
        std::memmove(g.text + joint.text, g.text + at.text, ends_of[i][to].text - at.text);
        for (std::size_t j = from; j <= to; ++j)
            g.lines[g.n_lines++] = {ends_of[i][j].bit, joint.text + (ends_of[i][j].text - at.text),
                                    joint.sums + (ends_of[i][j].sums - at.sums)};
    };

    const bool abreast =
        share_bits != 0 &&
        room >= chains_abreast * chain_lookups + (chains_abreast - 1) * meet_lookups &&
        bytes * 8 >= (chains_abreast - 1) * share_bits +
                         (chain_lookups + meet_lookups) * lookup_bits + 8 * 16;
    if (!abreast) {
        const std::size_t lookups = std::min(chain_lookups, room) / batch * batch;
        if (lookups == 0) return false;
        run_chains<1>(c, lookups);
        if (lookups == chain_lookups) share_bits = c[0].bit - start;
        const std::size_t n = ends_in(c[0], 0);
        if (n == 0) return commit(g, first, count);
        const line_end origin = {static_cast<std::uint32_t>(start),
                                 static_cast<std::uint32_t>(g.len), 0};
        take(0, 0, n - 1, origin, origin);
        return commit(g, first, count);
    }

    run_chains<chains_abreast>(c, chain_lookups);
    share_bits = c[0].bit - start;
    // Chain 0's lines from its start; each next chain's from where it met
    // the one before, up to where it meets the one after.
    line_end joint = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(g.len), 0};
    line_end at = joint;
    std::size_t from = 0;
    for (std::size_t i = 0; i < chains_abreast; ++i) {
        std::size_t next_at = 0;
        const std::size_t met = i + 1 < chains_abreast ? meet(c, i, next_at) : ends_in(c[i], i);
        const std::size_t have = ends_in(c[i], i);
        // A meeting with the next chain before the line end where this one
        // met the last cannot be stitched: this chain's lines end the block.
        const bool joined = met < have && met + 1 >= from;
        const std::size_t end = joined ? met + 1 : have;
        if (end > from) take(i, from, end - 1, joint, at);
        if (!joined) break;
        if (g.n_lines > first) joint = g.lines[g.n_lines - 1];
        at = ends_of[i + 1][next_at];
        from = next_at + 1;
    }
    return commit(g, first, count);
}

// Decodes blocks into g until it is full or no block can be decoded.
void fill(group& g, std::uint32_t& count, std::FILE* input) {
    g.n_lines = g.at = g.len = 0;
    while (g.len <= group_text && g.n_lines <= group_lines && decode_block(g, count, input)) {
    }
    g.charcount = count;
}

// ------------------------------------------------------------ decoding ahead

// Files of fewer symbols ahead than this are decoded by the reader alone.
constexpr std::uint32_t ahead_symbols = 1 << 16;

enum : int { idle, requested };
std::atomic<int> job{idle};
group* job_group = nullptr;
std::uint32_t job_count = 0;
bool job_pending = false;  // a job was requested and its group not yet taken

void work() {
    for (;;) {
        job.wait(idle, std::memory_order_acquire);
        fill(*job_group, job_count, nullptr);
        job.store(idle, std::memory_order_release);
        job.notify_one();
    }
}

bool worker_started() {
    static const bool started = [] {
        try {
            std::thread(work).detach();
            return true;
        } catch (const std::system_error&) {
            return false;  // decoded by the reader alone
        }
    }();
    return started;
}

// Waits for the job requested and returns its group.
group* settle() {
    if (!job_pending) return nullptr;
    for (int s = job.load(std::memory_order_acquire); s != idle;
         s = job.load(std::memory_order_acquire))
        job.wait(s, std::memory_order_acquire);
    job_pending = false;
    return job_group;
}

// Has the next group decoded ahead into g, when the file is large enough.
void request(std::FILE* input, group& g) {
    if (next_line_alone || save_len != 0 || zozodud_damage != nullptr || charcount > file_size ||
        file_size - charcount < ahead_symbols || !code_ends_lines_plainly() || !worker_started())
        return;
    if (plain_len - plain_pos < plain_block / 2 && !stream_ended) refill_keeping_bits(input);
    job_group = &g;
    job_count = charcount;
    job_pending = true;
    job.store(requested, std::memory_order_release);
    job.notify_one();
}

group& other(const group* g) { return g == &groups[0] ? groups[1] : groups[0]; }

// A group with lines to hand out, or false.
bool next_group(std::FILE* input, bool ahead) {
    if (zozodud_damage != nullptr || input == nullptr) return false;
    if (group* done = settle(); done != nullptr) {
        charcount = done->charcount;
        if (done->n_lines != 0) {
            serving = done;
            if (ahead) request(input, other(done));
            return true;
        }
    }
    read_bits_of(input);
    group& g = other(serving);
    std::uint32_t count = charcount;
    fill(g, count, input);
    charcount = count;
    if (g.n_lines == 0) return false;
    serving = &g;
    if (ahead) request(input, other(&g));
    return true;
}

bool lines_at_hand(std::FILE* input, bool ahead) {
    if (input != groups_file) {
        forget_blocks();
        groups_file = input;
    }
    return (serving != nullptr && serving->at < serving->n_lines) || next_group(input, ahead);
}

}  // namespace

bool next_block_line(std::FILE* input, char*& text, std::size_t& len, bool ahead) {
    if (!lines_at_hand(input, ahead)) return false;
    group& g = *serving;
    const std::uint32_t begin = g.at == 0 ? 0 : g.lines[g.at - 1].text;
    text = g.text + begin;
    len = g.lines[g.at].text - begin;
    ++g.at;
    return true;
}

bool next_block_lines(std::FILE* input, const char*& text, std::size_t& len) {
    if (!lines_at_hand(input, false)) return false;
    group& g = *serving;
    const std::uint32_t begin = g.at == 0 ? 0 : g.lines[g.at - 1].text;
    text = g.text + begin;
    len = g.lines[g.n_lines - 1].text - begin;
    g.at = g.n_lines;
    return true;
}

void forget_blocks() {
    settle();
    serving = nullptr;
    groups_file = nullptr;
    groups[0].n_lines = groups[0].at = groups[1].n_lines = groups[1].at = 0;
    share_bits = 0;
    next_line_alone = false;
}

}  // namespace dudav::zozodud_detail
