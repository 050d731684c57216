#pragma once
// Whole numbers as users type them into fields, options, settings and scripts.

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/text/white_space.hpp"

namespace kelvo {

// One or more ASCII digits and nothing else (no sign, no blanks, no base prefix), within the
// type; none otherwise.
template <std::unsigned_integral Number>
std::optional<Number> parse_digits(std::string_view digits)
{
    Number value = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Unicode white space trimmed at both ends, one optional leading "+", then parse_digits.
template <std::unsigned_integral Number>
std::optional<Number> parse_whole_number_text(std::string_view text)
{
    text = trim_white_space(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    return parse_digits<Number>(text);
}

} // namespace kelvo
