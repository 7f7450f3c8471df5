// The groups of lines decoded in blocks, handed out in order. On a large
// file a second thread decodes the groups ahead while the reader works
// through the lines of this one. Until it stops, it alone touches the
// decoder's state; the reader takes only the groups it has finished.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <system_error>
#include <thread>

#include "db/zozodud.h"
#include "zozodud_internal.h"

namespace dudav::zozodud_detail {

namespace {

constexpr std::size_t groups_in_ring = 4;
group groups[groups_in_ring];
group* serving = nullptr;
std::FILE* groups_file = nullptr;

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

// Where the next line of g to hand out begins in its text.
std::uint32_t next_begin(const group& g) { return g.at == 0 ? 0 : g.lines[g.at - 1].text; }

}  // namespace

bool next_block_line(std::FILE* input, char*& text, std::size_t& len, bool ahead) {
    if (!lines_at_hand(input, ahead)) return false;
    group& g = *serving;
    const std::uint32_t begin = next_begin(g);
    text = g.text + begin;
    len = g.lines[g.at].text - begin;
    ++g.at;
    return true;
}

bool next_block_lines(std::FILE* input, const char*& text, std::size_t& len) {
    if (!lines_at_hand(input, false)) return false;
    group& g = *serving;
    const std::uint32_t begin = next_begin(g);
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
    forget_block_guess();
    next_line_alone = false;
}

}  // namespace dudav::zozodud_detail
