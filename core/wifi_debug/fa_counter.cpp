/*
 * Finds the first number after a key in one line of board output, and turns an optional value into
 * decimal text or a dash; the monitor takes its samples through value_after_key.
 */
#include "core/wifi_debug/fa_counter.hpp"

#include <charconv>

namespace kelvo {

std::optional<std::uint64_t> value_after_key(std::string_view line, std::string_view key)
{
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t first = line.find_first_of("0123456789", at + key.size());
    if (first == std::string_view::npos)
        return std::nullopt;
    std::size_t last = first;
    // The run stops at the first non-digit, so from_chars sees digits only; a run too large for 64
    // bits fails with result_out_of_range and gives no value.
    while (last < line.size() && line[last] >= '0' && line[last] <= '9')
        ++last;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(line.data() + first, line.data() + last, value);
    if (error != std::errc{} || end != line.data() + last)
        return std::nullopt;
    return value;
}

std::string optional_number_text(std::optional<std::uint64_t> value)
{
    return value ? std::to_string(*value) : std::string("-");
}

} // namespace kelvo
