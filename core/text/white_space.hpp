#pragma once
// Trimming by the Unicode White_Space property on UTF-8 text. Scripts come from editors
// that like to leave no-break spaces and ideographic spaces behind, so ASCII trimming is
// not enough; byte sequences that are not valid UTF-8 never count as white space.

#include <string_view>

namespace kelvo {

// White space is tab, LF, VT, FF, CR, space, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
std::string_view trim_start_white_space(std::string_view text);
std::string_view trim_end_white_space(std::string_view text);
std::string_view trim_white_space(std::string_view text);

} // namespace kelvo
