#pragma once
// The header of a compressed database file, as duzud writes it and the
// decoder reads it: the magic, a word of techniques (not interpreted), the
// number of symbols in the stream, then the code and the code length of
// each of the 256 symbols. Every number is little-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace dudav {

inline constexpr std::int32_t magic_number = 0x58190906;

struct compressed_header {
    std::uint16_t techniques = 0;
    std::uint32_t file_size = 0;  // symbols in the stream
    std::array<std::uint16_t, 256> code{};
    std::array<std::uint8_t, 256> code_length{};
};

// Where each field starts.
inline constexpr std::size_t techniques_at = 4;
inline constexpr std::size_t file_size_at = techniques_at + 2;
inline constexpr std::size_t code_at = file_size_at + 4;
inline constexpr std::size_t code_length_at = code_at + 2 * 256;
inline constexpr std::size_t header_size = code_length_at + 256;
static_assert(header_size == 778);

namespace header_detail {

inline void put_le(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

inline std::uint32_t get_le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace header_detail

// The header_size bytes of a header, magic first.
inline std::string header_bytes(const compressed_header& h) {
    using header_detail::put_le;
    std::string out;
    out.reserve(header_size);
    put_le(out, static_cast<std::uint32_t>(magic_number), 4);
    put_le(out, h.techniques, 2);
    put_le(out, h.file_size, 4);
    for (std::uint16_t c : h.code) put_le(out, c, 2);
    for (std::uint8_t l : h.code_length) out.push_back(static_cast<char>(l));
    return out;
}

// The fields of a header from its header_size bytes (the magic is not looked
// at).
inline compressed_header header_fields(const unsigned char* at) {
    using header_detail::get_le;
    compressed_header h;
    h.techniques = static_cast<std::uint16_t>(get_le(at + techniques_at, 2));
    h.file_size = get_le(at + file_size_at, 4);
    for (std::size_t v = 0; v < 256; ++v)
        h.code[v] = static_cast<std::uint16_t>(get_le(at + code_at + 2 * v, 2));
    for (std::size_t v = 0; v < 256; ++v) h.code_length[v] = at[code_length_at + v];
    return h;
}

}  // namespace dudav
