#include "core/text/white_space.hpp"

#include <array>

namespace kelvo {
namespace {

// The UTF-8 encodings of the multi-byte white-space characters. Each is a complete, valid
// sequence that starts with a lead byte, so finding one at either end of a text means the
// text really begins or ends with that character, whatever invalid bytes lie next to it.
constexpr std::array<std::string_view, 19> multi_byte_spaces{
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
    "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

constexpr bool is_ascii_space(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// Byte length of the white-space character at the start of text, 0 if there is none.
std::size_t leading_space(std::string_view text)
{
    if (text.empty())
        return 0;
    if (is_ascii_space(text.front()))
        return 1;
    for (auto space : multi_byte_spaces)
        if (text.starts_with(space))
            return space.size();
    return 0;
}

// Byte length of the white-space character at the end of text, 0 if there is none.
std::size_t trailing_space(std::string_view text)
{
    if (text.empty())
        return 0;
    if (is_ascii_space(text.back()))
        return 1;
    for (auto space : multi_byte_spaces)
        if (text.ends_with(space))
            return space.size();
    return 0;
}

} // namespace

std::string_view trim_start_white_space(std::string_view text)
{
    for (auto n = leading_space(text); n != 0; n = leading_space(text))
        text.remove_prefix(n);
    return text;
}

std::string_view trim_end_white_space(std::string_view text)
{
    for (auto n = trailing_space(text); n != 0; n = trailing_space(text))
        text.remove_suffix(n);
    return text;
}

std::string_view trim_white_space(std::string_view text) { return trim_end_white_space(trim_start_white_space(text)); }

} // namespace kelvo
