/*
 * Parses the board's map rows. plus_hex reads an optional "+" and bounded hex, parse_hex_row
 * splits text at white space into such bytes, and parse_efuse_row finds "EFUSE[offset]:" and hands
 * the rest to parse_hex_row.
 */
#include "core/efuse/efuse_row.hpp"

#include <limits>

#include "core/text/white_space.hpp"
#include "core/register/hex_text.hpp"

namespace kelvo {
namespace {

// An optional "+" and 1 or more hex digits, the value not above `max`.
std::optional<std::uint64_t> plus_hex(std::string_view text, std::uint64_t max)
{
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (!is_hex_digit(c))
            return std::nullopt;
        const unsigned digit = hex_digit_value(c);
        // Rejects the digit before value * 16 + digit can pass max. With max 0xFF, value 0x10 and
        // digit 0, (255 - 0) / 16 is 15 < 16, so "100" fails.
        if (value > (max - digit) / 16)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

std::optional<std::uint8_t> next_hex_byte(std::string_view piece)
{
    const auto value = plus_hex(piece, 0xFF);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

std::optional<std::vector<std::uint8_t>> parse_hex_row(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    for (;;) {
        text = trim_start_white_space(text);
        if (text.empty())
            return bytes;
        // A piece ends where white space (ASCII or Unicode) starts.
        std::size_t end = 0;
        // A position ends the piece when trimming from there removes something, so multi-byte
        // white space that trim_start_white_space recognizes also splits pieces.
        while (end < text.size() && trim_start_white_space(text.substr(end)).size() == text.size() - end)
            ++end;
        const auto byte = next_hex_byte(text.substr(0, end));
        if (!byte)
            return std::nullopt;
        bytes.push_back(*byte);
        text.remove_prefix(end);
    }
}

std::optional<EfuseRow> parse_efuse_row(std::string_view line)
{
    constexpr std::string_view key = "EFUSE[";
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t open = at + key.size();
    // The offset runs to the first "]" after the key.
    const std::size_t close = line.find(']', open);
    if (close == std::string_view::npos)
        return std::nullopt;
    const auto offset =
        plus_hex(trim_white_space(line.substr(open, close - open)), std::numeric_limits<std::uint64_t>::max());
    if (!offset)
        return std::nullopt;
    std::string_view rest = trim_start_white_space(line.substr(close + 1));
    if (rest.empty() || rest[0] != ':')
        return std::nullopt;
    auto bytes = parse_hex_row(rest.substr(1));
    // Rows with no bytes or more than 16 bytes are refused.
    if (!bytes || bytes->empty() || bytes->size() > 16)
        return std::nullopt;
    return EfuseRow{*offset, std::move(*bytes)};
}

} // namespace kelvo
