#pragma once
// Picking the number that follows a pattern out of a board line, as the scope samples it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvo {

// The first occurrence of `pattern` in `text`; after it, the first run of ASCII digits, with
// a "-" right before the run taken as its sign. None when the pattern does not occur, no
// digit follows it, or the number does not fit in 64 bits. With the pattern "x=": "x= 12"
// and "x=abc12" give 12, "x=-7" gives -7, "x=3.9" gives 3.
std::optional<std::int64_t> scope_value_after(std::string_view text, std::string_view pattern);

// The same for a pattern already found in `text`, ending at `after` (the position right
// behind it), so a caller that searched for the pattern does not search twice.
std::optional<std::int64_t> scope_value_from(std::string_view text, std::size_t after);

// Where `pattern` first occurs in `text`, or npos, like std::string_view::find. (A
// first-character scan with a cheap second-character check: on the short lines the scope
// reads it beats both the library's find and memmem.)
std::size_t find_pattern(std::string_view text, std::string_view pattern);

} // namespace kelvo
