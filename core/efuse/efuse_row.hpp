#pragma once
// Rows of the fuse map as the board prints them after "AT+OTP=RMAP", for instance
// "EFUSE[1F0]: 00 11 22 33".

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvo {

struct EfuseRow {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes; // 1 to 16
};

// One byte in hex: an optional "+", then hex digits (leading zeros allowed) worth at most FF,
// and nothing else.
std::optional<std::uint8_t> next_hex_byte(std::string_view piece);

// The text split at white space, each piece one byte by next_hex_byte; none when any piece
// fails. A blank text gives no bytes.
std::optional<std::vector<std::uint8_t>> parse_hex_row(std::string_view text);

// The map row in a line: "EFUSE[" anywhere, the offset up to the next "]" (trimmed; an
// optional "+" and hex digits, no "0x", below 2^64), then, after white space, ":" and 1 to
// 16 bytes. None when any of it is missing.
std::optional<EfuseRow> parse_efuse_row(std::string_view line);

} // namespace kelvo
