// The plain line source: lines of a plain file in pieces of at most
// size - 1 characters, a CR before LF dropped, read from the block buffer.
#include "db/zozodud.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "zozodud_internal.h"

namespace dudav::zozodud_detail {

// Unread bytes lie from plain_pos up to plain_len. The line reader needs plain_next_cr to be the
// first CR at or after plain_pos, or plain_len when the block holds none.
char plain_buffer[plain_block];
std::size_t plain_pos = 0;
std::size_t plain_len = 0;
std::size_t plain_next_cr = 0;
std::size_t plain_next_nul = 0;

namespace {

std::FILE* plain_file = nullptr;

}  // namespace

// Returns plain_len when c is absent. from must not exceed plain_len, or the unsigned length
// wraps.
std::size_t plain_find(char c, std::size_t from) {
    const void* at = std::memchr(plain_buffer + from, c, plain_len - from);
    return at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - plain_buffer)
                         : plain_len;
}

bool plain_refill(std::FILE* fil) {
    // The unread tail moves to the front so the read can append to it. The result tells whether
    // new bytes came, not whether any are left.
    const std::size_t rest = plain_len - plain_pos;
    std::memmove(plain_buffer, plain_buffer + plain_pos, rest);
    plain_pos = 0;
    plain_len = rest + std::fread(plain_buffer + rest, 1, plain_block - rest, fil);
    plain_next_cr = plain_find('\r', 0);
    plain_next_nul = plain_find('\0', 0);
    return plain_len > rest;
}

bool block_refill(byte_source& src) {
    const std::size_t rest = plain_len - plain_pos;
    std::memmove(plain_buffer, plain_buffer + plain_pos, rest);
    plain_pos = 0;
    plain_len = rest;
    if (src.file != nullptr) {
        plain_len += std::fread(plain_buffer + rest, 1, plain_block - rest, src.file);
    } else {
        ssize_t got;
        do {
            // pread leaves the descriptor's own position alone, so src.offset must advance by the
            // bytes got. An error sets failed, which lets refill_keeping_bits tell it from the end
            // of the data.
            got = pread(src.fd, plain_buffer + rest, plain_block - rest, src.offset);
        } while (got < 0 && errno == EINTR);
        if (got > 0) {
            plain_len += static_cast<std::size_t>(got);
            src.offset += got;
        }
        if (got < 0) src.failed = true;
    }
    plain_next_cr = plain_next_nul = plain_len;
    return plain_len > rest;
}

void plain_forget() {
    plain_pos = plain_len = plain_next_cr = plain_next_nul = 0;
    plain_file = nullptr;
}

// Streams are told apart by pointer alone: the same pointer keeps the unread bytes, another drops
// them. Call plain_forget before a new stream can reuse an old address.
void plain_use(std::FILE* fil) {
    if (fil == plain_file) return;
    plain_forget();
    plain_file = fil;
}

int get_plain_line_buffered(char* buf, std::size_t size, std::FILE* fil) {
    plain_use(fil);
    std::size_t n = 0;
    while (n + 1 < size) {
        if (plain_pos == plain_len && !plain_refill(fil)) break;
        const char* p = plain_buffer + plain_pos;
        const std::size_t room = size - 1 - n;
        const std::size_t avail = plain_len - plain_pos;
        std::size_t take = avail < room ? avail : room;
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', take));
        if (nl != nullptr) take = static_cast<std::size_t>(nl - p) + 1;
        // No CR in this piece, so it is copied whole. With size 5, "abcdef\n" comes out as "abcd",
        // then "ef\n".
        if (plain_next_cr >= plain_pos + take) {
            std::memcpy(buf + n, p, take);
            n += take;
            plain_pos += take;
            if (nl != nullptr) break;
            continue;
        }
        // Up to the CR, then the CR itself: CR LF is one line end, a CR
        // before anything else (or at the end of the file) stays.
        const std::size_t before = plain_next_cr - plain_pos;
        std::memcpy(buf + n, p, before);
        n += before;
        plain_pos += before + 1;
        // The byte after the CR decides its fate, so it must be loaded first. plain_refill finds
        // the next CR itself; otherwise the search resumes here. For "ab\r\n", before is 2 and the
        // result is "ab\n". The CR lay within take, so one place is still free for either
        // character.
        if (plain_pos == plain_len)
            plain_refill(fil);
        else
            plain_next_cr = plain_find('\r', plain_pos);
        if (plain_pos < plain_len && plain_buffer[plain_pos] == '\n') {
            ++plain_pos;
            buf[n++] = '\n';
            break;
        }
        buf[n++] = '\r';
    }
    buf[n] = '\0';
    return n > 0 ? 1 : 0;
}

}  // namespace dudav::zozodud_detail
