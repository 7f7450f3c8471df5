// Synthetic database lines for the benchmarks: the same lines on every
// machine, because the generator uses its own integer PRNG and no library
// distribution (whose results the C++ library may choose freely).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace synth {

// SplitMix64: tiny, fast, and fully specified by its few lines.
class prng {
public:
    explicit prng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (n > 0) by a multiply-shift of the top 32 bits; the slight bias
    // for large n does not matter here, its exactness across machines does.
    std::uint32_t below(std::uint32_t n) {
        return static_cast<std::uint32_t>(((next() >> 32) * n) >> 32);
    }
    // lo .. hi inclusive.
    std::int32_t between(std::int32_t lo, std::int32_t hi) {
        return lo + static_cast<std::int32_t>(below(static_cast<std::uint32_t>(hi - lo + 1)));
    }

private:
    std::uint64_t state_;
};

// What one database line is.
enum class line_kind {
    gregorian_year,  // 7/4/1776:
    gregorian,       // 7/4:
    julian,          // J12/25:
    hebrew,          // H7/1:
    hebrew_fast,     // HF7/10:
    islamic,         // I9/1:
    weekday,         // M(5/31):
    easter,          // E-47:
    continuation,    // :text or " :text", continues the entry above
    comment,         // # text
};
inline constexpr int line_kind_count = 10;
const char* line_kind_name(line_kind k);

// What a whole generated file holds: the realistic mix, or lines of one
// calendar or rule only (no comments, no continuations), so that the cost
// of each kind can be compared end to end.
enum class file_kind { mixed, gregorian, julian, hebrew, islamic, weekday, easter };
bool file_kind_from_name(std::string_view name, file_kind& k);
const char* file_kind_name(file_kind k);
// The names accepted by file_kind_from_name, separated by ", ".
std::string file_kind_names();

// The part before the colon (for a comment: the whole line without its
// line end; for a continuation: "" or a few blanks).
std::string date_part(line_kind k, prng& r);
// A text of 30 to 70 printable ASCII characters, no colon.
std::string text_part(prng& r);

// Appends `count` complete lines (each ending in '\n') of the given kind.
// The same (kind, count, seed) always gives the same bytes.
void append_lines(std::string& out, file_kind k, std::uint64_t count, std::uint64_t seed);

}  // namespace synth
