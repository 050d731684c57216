#pragma once
// The shape of UTF-8 bytes, for code that cuts or counts text without decoding it.

namespace kelvo {

// Whether a byte continues a UTF-8 character (10xxxxxx) rather than starting one. A cut before
// such a byte splits a character.
constexpr bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace kelvo
