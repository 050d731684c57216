/*
 * Turns the numbers a user types into checked values: a signed 32-bit reader for the dialog's Row
 * Count and Log Size, and the shared unsigned reader for the baud rate. parse_baud and
 * check_settings_texts give the value or a Failure whose text is the message shown.
 */
#include "core/settings/settings_texts.hpp"

#include <limits>

#include "core/text/white_space.hpp"
#include "core/text/whole_number.hpp"

namespace kelvo {
namespace {

// Unicode white space trimmed, an optional "+" or "-", then digits, within 32-bit signed.
std::optional<std::int32_t> parse_i32_text(std::string_view text)
{
    text = trim_white_space(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto digits = parse_digits<std::uint64_t>(text);
    if (!digits)
        return std::nullopt;
    const std::uint64_t magnitude = *digits;
    constexpr std::uint64_t max_positive = std::numeric_limits<std::int32_t>::max();
    // A negative number may reach one past the positive limit: "-2147483648" passes, while
    // "2147483648" is refused.
    if (magnitude > max_positive + (negative ? 1 : 0))
        return std::nullopt;
    // The sign is applied in 64 bits, so that the magnitude 2147483648 does not overflow before
    // the cast.
    const auto signed_magnitude = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -signed_magnitude : signed_magnitude);
}

} // namespace

std::optional<std::uint32_t> parse_u32_text(std::string_view text)
{
    return parse_whole_number_text<std::uint32_t>(text);
}

OrFailure<std::uint32_t> parse_baud(std::string_view text)
{
    constexpr std::uint32_t lowest = 110;
    constexpr std::uint32_t highest = 6'000'000;
    if (const auto value = parse_u32_text(text); value && *value >= lowest && *value <= highest)
        return *value;
    return Failure{"Invalid baud rate \"" + std::string(trim_white_space(text)) + "\" (" + std::to_string(lowest) +
                   "-" + std::to_string(highest) + ")"};
}

OrFailure<SettingsDialogValues> check_settings_texts(std::string_view row_text, std::string_view size_text)
{
    const std::optional<std::int32_t> rows = parse_i32_text(row_text);
    if (!rows || *rows < 1)
        return Failure{"Row Count must be a whole number of at least 1"};
    // An empty or all-white-space Log Size counts as 0; only other text is parsed.
    std::optional<std::int32_t> size = 0;
    if (!trim_white_space(size_text).empty())
        size = parse_i32_text(size_text);
    if (!size || *size < 0)
        return Failure{"Log Size must be a whole number of KB (0 = no limit)"};
    return SettingsDialogValues{*rows, *size};
}

} // namespace kelvo
