#pragma once
// The checks of the numbers a user types that the settings share with OPEN and the settings
// dialog: a baud rate, a row count, a log size and the script interval.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/failure.hpp"

namespace kelvo {

// An unsigned 32-bit decimal as the user may type it: Unicode white space trimmed at both
// ends, an optional "+", then one or more digits. None for anything else.
std::optional<std::uint32_t> parse_u32_text(std::string_view text);

// A baud rate from 110 to 6,000,000 written as parse_u32_text reads it, or the failure
// "Invalid baud rate \"{trimmed text}\" (110-6000000)".
[[nodiscard]] OrFailure<std::uint32_t> parse_baud(std::string_view text);

// The two numbers of the settings dialog once they have passed the check.
struct SettingsDialogValues {
    std::int32_t row_count;
    std::int32_t log_size_kb;

    bool operator==(const SettingsDialogValues&) const = default;
};

// Checks the settings dialog's Row Count and Log Size texts: a whole number of at least 1,
// and a whole number of at least 0 (empty meaning 0). Gives the values or the message the
// dialog shows; with both texts wrong, the Row Count message.
[[nodiscard]] OrFailure<SettingsDialogValues> check_settings_texts(std::string_view row_text,
                                                                   std::string_view size_text);

} // namespace kelvo
