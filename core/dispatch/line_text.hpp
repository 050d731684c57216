#pragma once
// Turning the raw bytes of one board line into the text that is shown and logged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kelvo {

// UTF-8 with replacement (every maximal invalid subpart, as utf8_sequence finds it, becomes
// U+FFFD), or, with utf8 off, one character per byte with every byte 0x80..0xFF shown as '?'.
std::string decode_line(std::span<const std::uint8_t> bytes, bool utf8);

// What the line cutter makes of each line: decode_line, then NUL, LF, CR and the terminal
// control sequences "ESC [ ... final" (final in 0x40..0x7E; an unfinished one runs to the end)
// removed, in one pass. A lone ESC followed by anything else stays. Writes to `out`, which
// must have room for clean_line_room(bytes.size()) bytes; returns how many it wrote.
std::size_t clean_line_into(std::span<const std::uint8_t> bytes, bool utf8, char* out);

// Every byte gives at most one U+FFFD, three bytes long.
constexpr std::size_t clean_line_room(std::size_t size) { return 3 * size; }

// The first byte in [p, end) that is not printable ASCII (below 0x20, which covers NUL, LF,
// CR and ESC, or from 0x80 on), or end. Lines made only of such bytes need no cleaning.
const std::uint8_t* find_non_plain(const std::uint8_t* p, const std::uint8_t* end);

} // namespace kelvo
