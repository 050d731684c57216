#include "core/scope/scope_value.hpp"

#include <charconv>
#include <cstring>

namespace kelvo {

std::size_t find_pattern(std::string_view text, std::string_view pattern)
{
    const std::size_t size = pattern.size();
    if (size < 2)
        return text.find(pattern);
    if (size > text.size())
        return std::string_view::npos;
    // The library's find calls memcmp at every place the first character occurs; comparing
    // the second character first skips most of those calls on log text.
    const char* const base = text.data();
    const char* const last = base + (text.size() - size) + 1; // one past the last start
    for (const char* p = base; p < last; ++p) {
        p = static_cast<const char*>(std::memchr(p, pattern[0], static_cast<std::size_t>(last - p)));
        if (p == nullptr)
            return std::string_view::npos;
        if (p[1] == pattern[1] && std::memcmp(p + 2, pattern.data() + 2, size - 2) == 0)
            return static_cast<std::size_t>(p - base);
    }
    return std::string_view::npos;
}

std::optional<std::int64_t> scope_value_from(std::string_view text, std::size_t after)
{
    std::size_t digits = after;
    while (digits < text.size() && (text[digits] < '0' || text[digits] > '9'))
        ++digits;
    if (digits >= text.size())
        return std::nullopt;
    // The sign may be the pattern's own last character ("x=-" then "5"): it still counts.
    const std::size_t start = digits > 0 && text[digits - 1] == '-' ? digits - 1 : digits;
    std::int64_t value = 0;
    // from_chars stops where the digit run stops, and refuses a run that does not fit
    // (which keeps -9223372036854775808 but not one more).
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (result.ec != std::errc{})
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> scope_value_after(std::string_view text, std::string_view pattern)
{
    const std::size_t at = find_pattern(text, pattern);
    if (at == std::string_view::npos)
        return std::nullopt;
    return scope_value_from(text, at + pattern.size());
}

} // namespace kelvo
