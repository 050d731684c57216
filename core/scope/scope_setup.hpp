#pragma once
// What RUN makes of the scope's inputs: the Y patterns that take part, the optional X
// pattern and the window length, with the checks that refuse a start.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/failure.hpp"

namespace kelvo {

inline constexpr std::size_t scope_row_count = 6;

// One Y row of the scope panel as the user left it.
struct ScopeRowInput {
    bool enabled = false;
    std::string_view pattern;
};

struct ScopeSetup {
    std::vector<std::string> y_patterns;  // trimmed, in row order, only enabled non-blank rows
    std::optional<std::string> x_pattern; // trimmed; none when blank
    std::uint32_t window = 100;           // at least 1
};

// The window length: the trimmed text as an unsigned 32-bit decimal (digits only, an optional
// leading "+"), at least 1; 100 for anything else ("abc", "-5", "", too large).
std::uint32_t parse_scope_window(std::string_view text);

// The setup, or the status text that refuses the start: no Y pattern, a Y pattern used twice,
// or one that is also the X pattern (the first failure in row order).
[[nodiscard]] OrFailure<ScopeSetup> make_scope_setup(const std::array<ScopeRowInput, scope_row_count>& rows,
                                                     std::string_view x_text, std::string_view window_text);

// "Scope monitoring {n} series ({window}s window)", or "X-unit" in place of "s" with an X
// pattern.
std::string scope_start_status(const ScopeSetup& setup);

} // namespace kelvo
