/*
 * Finds a register reply by building the expected pattern for the type and address, searching the
 * line for it and reading the hex digits after it; a reply found with a bad number still answers,
 * but carries no value.
 */
#include "core/register/register_reply.hpp"

#include "core/text/white_space.hpp"
#include "core/register/hex_text.hpp"

namespace kelvo {
namespace {

// ASCII letters lower-cased; every byte keeps its position, so a position found in the
// copy points at the same place in the line as received.
std::string ascii_lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The position just after the reply pattern in `line`, or none.
std::optional<std::size_t> find_reply_end(RegisterType type, std::uint32_t address, std::string_view line)
{
    const std::string lower = ascii_lower(line);
    auto search = [](std::string_view where, const std::string& pattern) -> std::optional<std::size_t> {
        const std::size_t at = where.find(pattern);
        if (at == std::string_view::npos)
            return std::nullopt;
        return at + pattern.size();
    };
    switch (type) {
    case RegisterType::System:
        // The first form is searched case-blind in the copy, the second in the line as received,
        // so its upper-case digits must match exactly; address 0x40 gives "[00000040]" or
        // "00000040:".
        if (auto end = search(lower, "[" + hex_lower(address, 8) + "]"))
            return end;
        return search(line, hex_upper8(address) + ":");
    case RegisterType::WifiMac: return search(lower, "mac_reg(0x" + hex_lower(address) + ")=");
    case RegisterType::WifiBb: return search(lower, "bb_reg(0x" + hex_lower(address) + ")=");
    // The pattern always has RF path 0x00, the path the read and write commands use.
    case RegisterType::WifiRf: return search(lower, "rf_reg(0x00, 0x" + hex_lower(address) + ")=");
    }
    return std::nullopt;
}

} // namespace

std::optional<RegisterReply> match_register_reply(RegisterType type, std::uint32_t address, std::string_view line)
{
    const auto end = find_reply_end(type, address, line);
    if (!end)
        return std::nullopt;
    // The end is found in the lower-cased copy but applied to the line, which has the same length.
    // "mac_reg(0x40)= 0x1F" leaves "1F", which gives 0x1f.
    std::string_view rest = trim_start_white_space(line.substr(*end));
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        rest.remove_prefix(2);
    std::size_t digits = 0;
    while (digits < rest.size() && is_hex_digit(rest[digits]))
        ++digits;
    // No digits, or nine or more, still answers the read, but as a malformed reply.
    if (digits == 0 || digits > 8)
        return RegisterReply{std::nullopt};
    std::uint32_t value = 0;
    for (char c : rest.substr(0, digits))
        value = (value << 4) | hex_digit_value(c);
    return RegisterReply{value};
}

std::string malformed_reply_text(std::string_view line)
{
    return "Failed to read register: malformed reply: " + std::string(trim_white_space(line));
}

} // namespace kelvo
