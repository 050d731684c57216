#pragma once
// Hex numbers as the register panel and the debug fields read them, and as the board's
// commands and the window write them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The value of a hex field: white space around it is ignored, one "0x"/"0X" may lead, and
// then 1 to 8 hex digits must follow and nothing else. None for anything else, so "0x",
// "", "123456789" and "+1" are refused.
std::optional<std::uint32_t> is_hex_text(std::string_view text);

// Lower-case hex without leading zeros (0 is "0").
std::string hex_lower(std::uint64_t value);
// Lower-case hex padded with zeros to at least `width` digits.
std::string hex_lower(std::uint64_t value, std::size_t width);
// Eight upper-case hex digits: how register values are shown.
std::string hex_upper8(std::uint32_t value);

constexpr bool is_hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr unsigned hex_digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
}

} // namespace kelvo
