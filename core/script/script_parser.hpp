#pragma once
// The auto-script language: turns the text of a script file into its command tree, with
// warnings for lines that are probably mistakes, or refuses it with the first error. Pure
// text in, values out; reading the file and running the commands are the runner's job.

#include "core/script/pattern.hpp"
#include "core/script/script_command.hpp"
#include "core/script/script_error.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvo {

struct ParsedScript {
    ScriptCommands commands;
    // Complete texts, each starting "line {}: ", in the order of their lines.
    std::vector<std::string> warnings;
};

struct NumberedLine {
    std::uint64_t number;  // counted from 1, blank lines included
    std::string_view text; // without the LF and without the CRs that ended the line
};

// Blocks (loops and ifs together) may nest this deep; a deeper one is refused at its
// opening line, so walking, copying and destroying a tree never exhausts the stack.
inline constexpr std::size_t max_script_nesting = 256;

// text is the whole file as UTF-8; leading byte-order marks are ignored.
[[nodiscard]] std::variant<ParsedScript, ScriptError> parse_script(std::string_view text);

// Splits at every LF and drops the CRs at the end of each piece. The views point into text.
std::vector<NumberedLine> numbered_lines(std::string_view text);

// A whole number as scripts write it: white space around it, one optional "+", then ASCII
// digits only. what names the value in the error ("sleep time", "timeout", "loop count").
[[nodiscard]] std::variant<std::uint64_t, ScriptError> parse_whole_number(std::uint64_t line, std::string_view text,
                                                                          std::string_view what);
[[nodiscard]] std::variant<std::uint32_t, ScriptError> parse_whole_number_u32(std::uint64_t line, std::string_view text,
                                                                              std::string_view what);

// A pass or fail pattern, or the error naming it and the engine's reason.
[[nodiscard]] std::variant<Pattern, ScriptError> compile_pattern(std::uint64_t line, std::string_view text);

} // namespace kelvo
