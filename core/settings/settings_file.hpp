#pragma once
// The user settings file: the record, its exact file form, the strict reader and the atomic
// writer. The controller moves the values between this record and AppState.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/serial/baud_rates.hpp"
#include "core/text/failure.hpp"

namespace kelvo {

// The log view's row limit until the user sets another.
inline constexpr std::int32_t default_log_row_limit = 1100;

// The sixteen stored values, in the order they are written, with their defaults.
struct Settings {
    std::string chip = "Generic";        // a chip's display name
    std::string port;                    // a port name, empty for none
    std::string baud{default_baud_text}; // the baud text as typed
    std::int32_t data_bits_idx = 3;
    std::int32_t parity_idx = 0;
    std::int32_t stop_bits_idx = 0;
    std::int32_t encoding_idx = 0;
    bool timestamp = true;
    std::vector<std::string> scope_patterns{"sine=", "saw=", "tri=", "rnd=", "", ""};
    std::vector<bool> scope_enabled{true, true, true, true, false, false};
    std::string scope_window = "100";
    std::string scope_x_pattern;
    std::int32_t row_limit = default_log_row_limit;
    std::uint32_t log_size_kb = 0; // 0: no size limit
    std::uint32_t auto_interval_ms = 1000;
    bool day_mode = true;

    bool operator==(const Settings&) const = default;
};

inline Settings default_settings() { return Settings{}; }

// A real file is well under a kilobyte; anything this large is not one.
inline constexpr std::size_t max_settings_file_bytes = 1024 * 1024;
// The file itself nests two deep (lists in the object), and so does every value it may take;
// an unknown key's value may nest to any depth, as it is skipped unbuilt.
inline constexpr int max_settings_depth = 32;

// The stored record, or the defaults when the file is missing, unreadable, larger than
// max_settings_file_bytes or unusable in any way (see parse_settings). Never fails and never
// reports: a half-good file must not give half a record.
Settings load_settings(const std::filesystem::path& path);

// The record a file's text holds, or none when the text is unusable: not UTF-8, not exactly
// one JSON value between JSON white space, a known value nested deeper than
// max_settings_depth, a repeated key at any level, a known key with a null, mistyped,
// fractional, exponent or out-of-range value, a top-level value that is neither an object
// nor an array of at most sixteen values (taken in key order). Unknown keys are skipped;
// missing keys keep their defaults.
std::optional<Settings> parse_settings(std::string_view text);

// The file's exact text: two-space indentation, one list element a line, "[]" for an
// empty list, no line feed after the closing brace.
std::string format_settings(const Settings& settings);

// Replaces the file at `path` with format_settings(settings). The text goes to a temporary
// file in the same directory, is synced and then renamed over `path`, so the old file stays
// whole until the new one is complete. When `path` is a symbolic link, the file it leads to
// is replaced the same way and the link stays. Returns a text telling what failed, or none.
[[nodiscard]] std::optional<Failure> save_settings(const std::filesystem::path& path, const Settings& settings);

} // namespace kelvo
