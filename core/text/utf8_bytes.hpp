#pragma once
// The shape of UTF-8 bytes, for code that cuts, counts, checks or decodes text: which bytes
// continue a character, and which sequences are well formed.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvo {

// Whether a byte continues a UTF-8 character (10xxxxxx) rather than starting one. A cut before
// such a byte splits a character.
constexpr bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length (1..4) of the well-formed UTF-8 sequence that starts at p, before end; 0 when it
// is not one, and then *bad is the length of its maximal subpart, the bytes that one U+FFFD
// replaces. Not well formed: overlong forms, surrogates, anything past U+10FFFF and a
// character cut off at end. p < end.
inline std::size_t utf8_sequence(const std::uint8_t* p, const std::uint8_t* end, std::size_t* bad)
{
    const std::uint8_t b0 = p[0];
    if (b0 < 0x80)
        return 1;
    std::size_t need = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        *bad = 1;
        return 0;
    }
    std::size_t i = 1;
    for (; i <= need; ++i) {
        if (p + i >= end) {
            *bad = i;
            return 0;
        }
        const std::uint8_t b = p[i];
        const std::uint8_t l = i == 1 ? lo : 0x80;
        const std::uint8_t h = i == 1 ? hi : 0xBF;
        if (b < l || b > h) {
            *bad = i;
            return 0;
        }
    }
    return need + 1;
}

// Whether the bytes are well-formed UTF-8 throughout, by the rule of utf8_sequence.
bool is_valid_utf8(std::string_view bytes);

} // namespace kelvo
