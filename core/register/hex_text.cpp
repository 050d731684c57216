/*
 * Parses and formats hex text for the register fields, with the header's digit helpers for parsing
 * and std::to_chars or a digit table for output.
 */
#include "core/register/hex_text.hpp"

#include <array>
#include <charconv>

#include "core/text/white_space.hpp"

namespace kelvo {

std::optional<std::uint32_t> is_hex_text(std::string_view text)
{
    text = trim_white_space(text);
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    // More than eight digits is refused before any shifting, so the value always fits 32 bits.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (!is_hex_digit(c))
            return std::nullopt;
        value = (value << 4) | hex_digit_value(c);
    }
    return value;
}

std::string hex_lower(std::uint64_t value)
{
    std::array<char, 16> buffer{};
    // Sixteen chars hold the largest 64-bit value in hex, so to_chars cannot run out of room.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16).ptr;
    return std::string(buffer.data(), end);
}

std::string hex_lower(std::uint64_t value, std::size_t width)
{
    std::string digits = hex_lower(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string hex_upper8(std::uint32_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    for (std::size_t i = 0; i < 8; ++i)
        text[7 - i] = digits[(value >> (4 * i)) & 0xF];
    return text;
}

} // namespace kelvo
