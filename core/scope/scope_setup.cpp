/*
 * Turns the scope panel's raw texts into a ScopeSetup. parse_scope_window reads the window length
 * and falls back to 100. make_scope_setup collects the enabled, non-blank Y patterns and the
 * optional X pattern, then refuses the start at the first conflict in row order.
 * scope_start_status words a setup that was accepted.
 */
#include "core/scope/scope_setup.hpp"

#include <algorithm>
#include <charconv>

#include "core/text/white_space.hpp"

namespace kelvo {

std::uint32_t parse_scope_window(std::string_view text)
{
    text = trim_white_space(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // The digits-only check comes before from_chars, so "-5", "1e3" or "12 34" fall back to 100
    // instead of being read in part.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 100;
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A digit run too large for 32 bits, such as "5000000000", fails here and also gives 100.
    if (ec != std::errc{} || ptr != text.data() + text.size())
        return 100;
    // A parsed 0 becomes 1.
    return std::max<std::uint32_t>(value, 1);
}

OrFailure<ScopeSetup> make_scope_setup(const std::array<ScopeRowInput, scope_row_count>& rows, std::string_view x_text,
                                       std::string_view window_text)
{
    ScopeSetup setup;
    for (const ScopeRowInput& row : rows) {
        if (!row.enabled)
            continue;
        const std::string_view pattern = trim_white_space(row.pattern);
        if (!pattern.empty())
            setup.y_patterns.emplace_back(pattern);
    }
    setup.window = parse_scope_window(window_text);
    const std::string_view x = trim_white_space(x_text);
    if (!x.empty())
        setup.x_pattern.emplace(x);

    if (setup.y_patterns.empty())
        return Failure{"Scope: enable at least one Y row with a pattern"};
    for (auto it = setup.y_patterns.begin(); it != setup.y_patterns.end(); ++it) {
        // Only earlier entries are searched, so a duplicate is reported at its second occurrence:
        // rows "a", "b", "a" fail on the third.
        if (std::find(setup.y_patterns.begin(), it, *it) != it)
            return Failure{"Scope: Y pattern \"" + *it + "\" is used twice"};
        if (setup.x_pattern && *setup.x_pattern == *it)
            return Failure{"Scope: \"" + *it + "\" is used for both X and Y"};
    }
    return setup;
}

std::string scope_start_status(const ScopeSetup& setup)
{
    return "Scope monitoring " + std::to_string(setup.y_patterns.size()) + " series (" + std::to_string(setup.window) +
           (setup.x_pattern ? "X-unit" : "s") + " window)";
}

} // namespace kelvo
