#pragma once
// Turning the raw bytes of one board line into the text that is shown and logged.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvo {

// UTF-8 with replacement (every maximal invalid subpart becomes U+FFFD), or, with utf8 off,
// one character per byte with every byte 0x80..0xFF shown as '?'.
std::string decode_line(std::span<const std::uint8_t> bytes, bool utf8);

// Removes NUL, LF, CR and the terminal control sequences "ESC [ ... final" (final in
// 0x40..0x7E; an unfinished one runs to the end). A lone ESC followed by anything else stays.
std::string strip_escapes(std::string_view text);

// decode_line followed by strip_escapes in one pass: what the line cutter uses per line.
std::string clean_line(std::span<const std::uint8_t> bytes, bool utf8);

} // namespace kelvo
