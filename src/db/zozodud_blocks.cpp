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
// the groups ahead while the reader works through the lines of this one.
// Until it stops, it alone touches the decoder's state; the reader takes
// only the groups it has finished.
#include <sys/stat.h>
#include <unistd.h>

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
constexpr std::size_t chains_abreast = 4;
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

// Where a line feed left a chain: the bit after it, and where its text
// ends (with the line feed) in the text of the group.
struct line_end {
    std::uint32_t bit;
    std::uint32_t text;
};

// The text of one chain: its lookups and the way to the next chain, with
// the held-over symbols (two characters each at most) before the first.
constexpr std::size_t chain_ends = chain_lookups + meet_lookups;
constexpr std::size_t chain_text = 2 * sizeof save_stuff + chain_ends * lookup_chars + 8;
line_end ends_of[chains_abreast][chain_ends];

// Lines of several blocks, handed out in order: their ends in text.
constexpr std::size_t group_text = 1 << 18;
constexpr std::size_t group_lines = 1 << 13;
struct group {
    char text[group_text + chains_abreast * chain_text];
    line_end lines[group_lines + chains_abreast * chain_ends];
    std::size_t n_lines = 0;
    std::size_t at = 0;
    std::size_t len = 0;
    // Symbols decoded when its last line had been.
    std::uint32_t charcount = 0;
};
constexpr std::size_t groups_in_ring = 4;
group groups[groups_in_ring];
group* serving = nullptr;
std::FILE* groups_file = nullptr;

// Bits the first chain took for its share in the last block: where the
// next chain starts in the next one.
std::size_t share_bits = 0;

// A chain's position is pos plus the low byte of acc, the bits taken since
// the last reload; above that byte, acc holds where its text goes on in
// the group's text. Adding bytes 6 and 7 of an entry to it so keeps both.
struct chain {
    std::uint64_t bits;  // the next bits, at least 57 of them after a reload
    std::size_t pos;
    std::uint64_t acc;
    line_end* ends;
};

inline std::size_t bit_of(const chain& c) { return c.pos + (c.acc & 0xFFu); }
inline std::size_t text_of(const chain& c) { return c.acc >> 8; }

inline void reload(chain& c) {
    c.pos += c.acc & 0xFFu;
    c.acc &= ~std::uint64_t{0xFF};
    c.bits = big_endian_word(plain_buffer + c.pos / 8) << (c.pos % 8);
}

inline void end_line(chain& c) {
    *c.ends++ = {static_cast<std::uint32_t>(bit_of(c)), static_cast<std::uint32_t>(text_of(c))};
}

[[gnu::always_inline]] inline void take_run(chain& c, std::uint64_t e, char* text) {
    std::memcpy(text + text_of(c), &e, sizeof e);
    const std::uint64_t v = e >> 48;
    c.bits <<= v & 0x3Fu;
    c.acc += v;
}

// A run ending in a line feed, a run not filled yet, or a symbol of a code
// longer than a lookup resolves.
[[gnu::always_inline]] inline void take_odd(chain& c, std::uint64_t e, std::size_t index,
                                            char* text) {
    if (e == run_unfilled) e = fill_run(index);
    if (run_plain(e)) {
        take_run(c, e, text);
        return;
    }
    if (run_length(e) != 0) {
        take_run(c, e & ~run_odd, text);
        end_line(c);
        return;
    }
    // The bits left in the batch may be too few for a long code: reload
    // before and after, so the lookups after it keep their bits.
    reload(c);
    const unsigned s = symbol_at(c.bits);
    const auto symbol = static_cast<unsigned char>(s & 0xFFu);
    c.acc += mark_symbol(symbol, text + text_of(c)) << 8;
    c.pos += s >> 8;
    reload(c);
    if (symbol == '\n') end_line(c);
}

[[gnu::always_inline]] inline void step(chain& c, char* text) {
    const std::size_t index = c.bits >> (64 - first_bits);
    const std::uint64_t e = runs[index];
    if (run_plain(e)) [[likely]]
        take_run(c, e, text);
    else
        take_odd(c, e, index, text);
}

// The chains interleaved, so that each one's lookups fill the others'
// waits.
template <std::size_t N>
void run_chains(chain* c0, std::size_t lookups, char* text) {
    chain c[N];
    std::copy(c0, c0 + N, c);
    for (std::size_t k = 0; k < lookups; k += batch) {
#pragma GCC unroll 4
        for (std::size_t i = 0; i < N; ++i) reload(c[i]);
#pragma GCC unroll 5
        for (std::size_t j = 0; j < batch; ++j) {
#pragma GCC unroll 4
            for (std::size_t i = 0; i < N; ++i) step(c[i], text);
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
std::size_t meet(chain* c, std::size_t i, std::size_t& at, char* text) {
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
        run_chains<1>(c + i, batch, text);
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
    // Each character is a symbol, but the blank of a marked one; the
    // held-over symbols were counted when they were decoded.
    const std::size_t chars = last.text - g.len;
    count += static_cast<std::uint32_t>(chars - unmark(g.text + g.len, chars) - save_len);
    if (save_len != 0) clear_save_stuff();
    seek_bits(last.bit);
    g.len = last.text;
    return true;
}

// Bytes a block of every chain may read at most past its start.
constexpr std::size_t block_bytes =
    ((chains_abreast + 1) * chain_lookups + meet_lookups) * lookup_bits / 8 + 32;

// Decodes one block from where the bit buffer stands and adds its lines to
// g. `count` stands for charcount.
bool decode_block(group& g, std::uint32_t& count, byte_source& src) {
    if (next_line_alone || !code_ends_lines_plainly()) return false;
    // A whole line held over is the line decoder's to hand out.
    if (std::memchr(save_stuff, '\n', save_len) != nullptr) return false;
    if (plain_len - plain_pos < block_bytes && !stream_ended) refill_keeping_bits(src);
    if (bit_count > 8 * plain_pos) return false;  // the bits at hand are no longer in the block
    const std::size_t start = 8 * plain_pos - bit_count;
    const std::size_t bytes = plain_len - start / 8;
    if (count > file_size || file_size - count < save_len + 16) return false;
    const std::size_t symbols = file_size - count - save_len - 16;
    // The most lookups all chains together may take here, reading no byte
    // beyond the data and decoding no symbol beyond the stated size.
    const std::size_t room =
        std::min(bytes > 16 ? (bytes - 16) * 8 / lookup_bits : 0, symbols / lookup_symbols);

    chain c[chains_abreast];
    for (std::size_t i = 0; i < chains_abreast; ++i)
        c[i] = {0, start + i * share_bits, (g.len + i * chain_text) << 8, ends_of[i]};
    // The held-over symbols begin the first line.
    std::size_t prefix = g.len;
    for (std::size_t k = 0; k < save_len; ++k)
        prefix += mark_symbol(static_cast<unsigned char>(save_stuff[k]), g.text + prefix);
    c[0].acc = prefix << 8;

    const std::size_t first = g.n_lines;
    const auto take = [&](std::size_t i, std::size_t from, std::size_t to, const line_end& joint,
                          const line_end& at) {
        // Lines from..to of chain i, their text moved to follow the lines
        // before them, which end at joint; chain i shares the line end at.
        std::memmove(g.text + joint.text, g.text + at.text, ends_of[i][to].text - at.text);
        for (std::size_t j = from; j <= to; ++j)
            g.lines[g.n_lines++] = {ends_of[i][j].bit, joint.text + (ends_of[i][j].text - at.text)};
    };

    const bool abreast =
        share_bits != 0 &&
        room >= chains_abreast * chain_lookups + (chains_abreast - 1) * meet_lookups &&
        bytes * 8 >= (chains_abreast - 1) * share_bits +
                         (chain_lookups + meet_lookups) * lookup_bits + 8 * 16;
    if (!abreast) {
        const std::size_t lookups = std::min(chain_lookups, room) / batch * batch;
        if (lookups == 0) return false;
        run_chains<1>(c, lookups, g.text);
        if (lookups == chain_lookups) share_bits = bit_of(c[0]) - start;
        const std::size_t n = ends_in(c[0], 0);
        if (n == 0) return commit(g, first, count);
        const line_end origin = {static_cast<std::uint32_t>(start),
                                 static_cast<std::uint32_t>(g.len)};
        take(0, 0, n - 1, origin, origin);
        return commit(g, first, count);
    }

    run_chains<chains_abreast>(c, chain_lookups, g.text);
    share_bits = bit_of(c[0]) - start;
    // Chain 0's lines from its start; each next chain's from where it met
    // the one before, up to where it meets the one after.
    line_end joint = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(g.len)};
    line_end at = joint;
    std::size_t from = 0;
    for (std::size_t i = 0; i < chains_abreast; ++i) {
        std::size_t next_at = 0;
        const std::size_t met =
            i + 1 < chains_abreast ? meet(c, i, next_at, g.text) : ends_in(c[i], i);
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

// Decodes blocks into g until it is full or no block can be decoded;
// true when it is full.
bool fill(group& g, std::uint32_t& count, byte_source& src) {
    g.n_lines = g.at = g.len = 0;
    bool full = false;
    while (!(full = g.len > group_text || g.n_lines > group_lines) && decode_block(g, count, src)) {
    }
    g.charcount = count;
    return full;
}

// ------------------------------------------------------------ decoding ahead
//
// The thread fills the groups of a ring one after the other while the
// reader takes them in the same order; each side waits for the other only
// when the ring is full or empty. It reads the file through a descriptor
// of its own, and once it can decode no further block, the reader seeks
// its stream to where the thread stopped and goes on a line at a time.

// Files of fewer symbols ahead than this are decoded by the reader alone.
constexpr std::uint32_t ahead_symbols = 1 << 16;

// Groups filled, with `finished` once the thread stops: the reader waits
// for either in one word, so that it cannot miss the one while it looks
// at the other.
std::atomic<std::size_t> produced{0};
constexpr std::size_t finished = std::size_t{1} << (8 * sizeof(std::size_t) - 1);
std::atomic<std::size_t> consumed{0};  // the group the reader serves
std::atomic<unsigned> started{0};      // rises to set the thread going
std::atomic<bool> stop{false};         // the reader wants it to stop
byte_source ahead_source;
std::uint32_t ahead_count = 0;
bool ahead = false;  // the reader takes its groups from the thread

void decode_ahead() {
    std::uint32_t count = ahead_count;
    for (std::size_t p = produced.load(std::memory_order_relaxed);; ++p) {
        for (std::size_t c = consumed.load(std::memory_order_acquire);
             p - c >= groups_in_ring && !stop.load(std::memory_order_acquire);
             c = consumed.load(std::memory_order_acquire))
            consumed.wait(c, std::memory_order_acquire);
        if (stop.load(std::memory_order_acquire)) break;
        group& g = groups[p % groups_in_ring];
        const bool full = fill(g, count, ahead_source);
        if (g.n_lines == 0) break;
        produced.store(p + 1, std::memory_order_release);
        produced.notify_one();
        if (!full) break;
    }
    ahead_count = count;
    produced.fetch_or(finished, std::memory_order_release);
    produced.notify_one();
}

void work() {
    for (unsigned jobs = 0;; ++jobs) {
        started.wait(jobs, std::memory_order_acquire);
        decode_ahead();
    }
}

bool worker_started() {
    static const bool running = [] {
        try {
            std::thread(work).detach();
            return true;
        } catch (const std::system_error&) {
            return false;  // decoded by the reader alone
        }
    }();
    return running;
}

// Sets the thread decoding the groups after the one the reader serves, in
// slot 0, when the file is large and can be read at an offset.
void start_ahead(std::FILE* input) {
    if (next_line_alone || save_len != 0 || zozodud_damage != nullptr || charcount > file_size ||
        file_size - charcount < ahead_symbols || !code_ends_lines_plainly())
        return;
    struct stat st;
    const int fd = fileno(input);
    const long long offset = ftello(input);
    if (fd < 0 || offset < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    const int own = dup(fd);
    if (own < 0) return;
    if (!worker_started()) {
        close(own);
        return;
    }
    ahead_source = {nullptr, own, offset};
    ahead_count = charcount;
    consumed.store(0, std::memory_order_relaxed);
    produced.store(1, std::memory_order_relaxed);
    stop.store(false, std::memory_order_relaxed);
    ahead = true;
    started.fetch_add(1, std::memory_order_release);
    started.notify_one();
}

// Waits for the thread to stop, and takes the stream back from it.
void end_ahead(std::FILE* input) {
    if (!ahead) return;
    stop.store(true, std::memory_order_release);
    // A change the thread wakes to, if it waits for room in the ring.
    consumed.fetch_add(1, std::memory_order_release);
    consumed.notify_one();
    for (std::size_t p = produced.load(std::memory_order_acquire); (p & finished) == 0;
         p = produced.load(std::memory_order_acquire))
        produced.wait(p, std::memory_order_acquire);
    close(ahead_source.fd);
    ahead = false;
    charcount = ahead_count;
    // Where the thread's reads ended, the stream goes on.
    if (input != nullptr && fseeko(input, ahead_source.offset, SEEK_SET) != 0)
        damage("stream cannot be read on");
}

// The next group from the thread; false once it has stopped and every
// group it filled has been taken.
bool next_ahead_group(std::FILE* input) {
    const std::size_t c = consumed.load(std::memory_order_relaxed) + 1;
    consumed.store(c, std::memory_order_release);
    consumed.notify_one();
    for (std::size_t p = produced.load(std::memory_order_acquire);;
         p = produced.load(std::memory_order_acquire)) {
        if ((p & ~finished) > c) {
            serving = &groups[c % groups_in_ring];
            charcount = serving->charcount;
            return true;
        }
        if ((p & finished) != 0) break;
        produced.wait(p, std::memory_order_acquire);
    }
    end_ahead(input);
    return false;
}

// A group with lines to hand out, or false.
bool next_group(std::FILE* input, bool ahead_wanted) {
    if (zozodud_damage != nullptr || input == nullptr) return false;
    if (ahead && next_ahead_group(input)) return true;
    if (zozodud_damage != nullptr) return false;
    read_bits_of(input);
    group& g = groups[0];
    std::uint32_t count = charcount;
    byte_source src{input};
    fill(g, count, src);
    charcount = count;
    if (g.n_lines == 0) return false;
    serving = &g;
    if (ahead_wanted) start_ahead(input);
    return true;
}

bool lines_at_hand(std::FILE* input, bool ahead_wanted) {
    if (input != groups_file) {
        forget_blocks();
        groups_file = input;
    }
    return (serving != nullptr && serving->at < serving->n_lines) ||
           next_group(input, ahead_wanted);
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
    end_ahead(nullptr);
    serving = nullptr;
    groups_file = nullptr;
    for (group& g : groups) g.n_lines = g.at = 0;
    share_bits = 0;
    next_line_alone = false;
}

}  // namespace dudav::zozodud_detail
