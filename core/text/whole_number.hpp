#pragma once
// Whole numbers as users type them into fields, options, settings and scripts.

#include <concepts>
#include <limits>
#include <optional>
#include <string_view>

#include "core/text/white_space.hpp"

namespace kelvo {

// One or more ASCII digits and nothing else (no sign, no blanks, no base prefix), within the
// type; none otherwise.
template <std::unsigned_integral Number>
std::optional<Number> parse_digits(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    constexpr Number max = std::numeric_limits<Number>::max();
    Number value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<Number>(c - '0');
        if (value > (max - digit) / 10)
            return std::nullopt;
        value = static_cast<Number>(value * 10 + digit);
    }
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
