/*
 * Parses auto-script text into a command tree. parse_script strips leading byte-order marks,
 * splits the text with numbered_lines, and hands the lines to one BlockParser. Every nested block
 * advances that parser's single position, so a loop or if body consumes its own lines and the
 * outer block resumes after its closing keyword. The first error ends the whole parse, while
 * warnings are appended to the result as their lines are met. The number and pattern helpers turn
 * their failures into ScriptErrors that carry the line.
 */
#include "core/script/script_parser.hpp"

#include "core/text/whole_number.hpp"

#include "core/text/white_space.hpp"

#include <limits>
#include <optional>
#include <utility>

namespace kelvo {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string warning(std::uint64_t line, std::string_view text)
{
    return "line " + std::to_string(line) + ": " + std::string(text);
}

template <typename Number>
[[nodiscard]] std::variant<Number, ScriptError> parse_number(std::uint64_t line, std::string_view text,
                                                             std::string_view what)
{
    if (auto value = parse_whole_number_text<Number>(text))
        return *value;
    // The error quotes the trimmed text: " 12x" as a sleep time gives: sleep time "12x" is not a
    // whole number.
    return ScriptError{std::string(what) + " " + quoted(trim_white_space(text)) + " is not a whole number", line};
}

// The keyword that ends a block and the line that opened it, for "missing" errors.
struct Closer {
    std::string_view keyword;
    // Line of the loop= or if line, where a missing closer is reported.
    std::uint64_t opened_at;
};

using BlockResult = std::variant<ScriptCommands, ScriptError>;

// State shared by a block and the blocks nested in it: they consume the same lines.
struct BlockParser {
    const std::vector<NumberedLine>& lines;
    // Index of the next unread line, shared by every nested call because they all run on this same
    // object.
    std::size_t position = 0;
    // Refers to ParsedScript::warnings, so each warning lands directly in the result.
    std::vector<std::string>& warnings;

    // loop_depth counts enclosing loops (for the "break" warning); nesting counts enclosing
    // blocks of either kind (for the depth cap).
    [[nodiscard]] BlockResult parse_block(std::optional<Closer> closer, std::uint32_t loop_depth, std::size_t nesting);

private:
    [[nodiscard]] std::variant<ScriptCommand, ScriptError>
    parse_loop(const NumberedLine& line, std::string_view count_text, std::uint32_t loop_depth, std::size_t nesting);
    [[nodiscard]] std::variant<ScriptCommand, ScriptError>
    parse_if(const NumberedLine& line, std::string_view condition_text, std::uint32_t loop_depth, std::size_t nesting);
};

[[nodiscard]] std::optional<ScriptError> nesting_error(std::uint64_t line, std::size_t nesting)
{
    // A top-level block is checked at nesting 0 and its body runs at 1. At most 256 blocks stack,
    // and the 257th opening line fails.
    if (nesting < max_script_nesting)
        return std::nullopt;
    return ScriptError{"nesting deeper than " + std::to_string(max_script_nesting) + " levels", line};
}

// Reads lines until its closer or the end of input, and returns this block's commands or the first
// error. Callers pass that error straight up without parsing further.
BlockResult BlockParser::parse_block(std::optional<Closer> closer, std::uint32_t loop_depth, std::size_t nesting)
{
    ScriptCommands commands;
    while (position < lines.size()) {
        // The line is consumed before dispatch, so parse_loop and parse_if start reading at the
        // line after their opening one.
        const NumberedLine& line = lines[position++];
        auto rest = line.text;
        // Only spaces and tabs are stripped in front; rest keeps trailing blanks for the pattern
        // lines.
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        if (rest.find('\t') != std::string_view::npos)
            warnings.push_back(warning(line.number, "tab inside the line is kept (legacy removed it)"));
        const auto statement = trim_end_white_space(rest);
        if (statement.empty())
            continue;
        // A closer ends only the block waiting for that keyword. Elsewhere, including at top
        // level, fi, loop_start and loop_end fall to the stray-line error below.
        if (closer && statement == closer->keyword)
            return commands;
        if (statement == "fi" || statement == "loop_start" || statement == "loop_end")
            return ScriptError{quoted(statement) + " without a matching opening line", line.number};

        std::variant<ScriptCommand, ScriptError> parsed;
        // The prefix tests run in this order. A line matching none of them, a misspelt keyword
        // included, becomes a Send of the trimmed statement.
        if (statement.starts_with("loop=")) {
            parsed = parse_loop(line, statement.substr(5), loop_depth, nesting);
        } else if (statement.starts_with("sleep ")) {
            auto value = parse_whole_number(line.number, statement.substr(6), "sleep time");
            if (auto* error = std::get_if<ScriptError>(&value))
                return std::move(*error);
            parsed = ScriptCommand{ScriptCommand::Sleep{std::get<std::uint64_t>(value)}};
        } else if (statement.starts_with("timeout=")) {
            auto value = parse_whole_number(line.number, statement.substr(8), "timeout");
            if (auto* error = std::get_if<ScriptError>(&value))
                return std::move(*error);
            parsed = ScriptCommand{ScriptCommand::Timeout{std::get<std::uint64_t>(value)}};
        } else if (rest.starts_with("pass_pattern=") || rest.starts_with("fail_pattern=")) {
            // Taken from the rest, not the statement: trailing blanks belong to the pattern.
            auto pattern = compile_pattern(line.number, rest.substr(13));
            // rest.substr(13) fits both keys, since "pass_pattern=" and "fail_pattern=" are each
            // 13 characters long.
            if (auto* error = std::get_if<ScriptError>(&pattern))
                return std::move(*error);
            auto& compiled = std::get<Pattern>(pattern);
            if (rest.starts_with("pass_pattern="))
                parsed = ScriptCommand{ScriptCommand::PassPattern{std::move(compiled)}};
            else
                parsed = ScriptCommand{ScriptCommand::FailPattern{std::move(compiled)}};
        } else if (statement.starts_with("if ")) {
            parsed = parse_if(line, statement.substr(3), loop_depth, nesting);
        } else if (statement == "stop") {
            parsed = ScriptCommand{ScriptCommand::Stop{}};
        } else if (statement == "break") {
            // Break is still emitted outside a loop; the warning only flags it.
            if (loop_depth == 0)
                warnings.push_back(warning(line.number, "\"break\" outside a loop ends the script"));
            parsed = ScriptCommand{ScriptCommand::Break{}};
        } else {
            // Near-miss sleeps are still sent to the board as text; the warning only flags them.
            if (statement == "sleep" || statement.starts_with("Sleep "))
                warnings.push_back(
                    warning(line.number, quoted(statement) + " is sent as a command (use lowercase \"sleep N\")"));
            parsed = ScriptCommand{ScriptCommand::Send{line.number, std::string(statement)}};
        }
        if (auto* error = std::get_if<ScriptError>(&parsed))
            return std::move(*error);
        commands.push_back(std::move(std::get<ScriptCommand>(parsed)));
    }
    if (closer)
        return ScriptError{"missing " + quoted(closer->keyword), closer->opened_at};
    return commands;
}

std::variant<ScriptCommand, ScriptError> BlockParser::parse_loop(const NumberedLine& line, std::string_view count_text,
                                                                 std::uint32_t loop_depth, std::size_t nesting)
{
    auto count = parse_whole_number_u32(line.number, count_text, "loop count");
    if (auto* error = std::get_if<ScriptError>(&count))
        return std::move(*error);
    // Blank lines between loop= and loop_start are skipped. Any other line there is an error
    // reported at that line, not at loop=.
    while (position < lines.size() && trim_white_space(lines[position].text).empty())
        ++position;
    if (position == lines.size())
        return ScriptError{"\"loop=\" without \"loop_start\"", line.number};
    const NumberedLine& start = lines[position];
    if (trim_white_space(start.text) != "loop_start")
        return ScriptError{"expected \"loop_start\" after \"loop=\" on line " + std::to_string(line.number),
                           start.number};
    ++position;
    // The depth is checked only after the header is complete, so a malformed count or a missing
    // loop_start reports its own error first.
    if (auto error = nesting_error(line.number, nesting))
        return std::move(*error);
    auto body = parse_block(Closer{"loop_end", line.number}, loop_depth + 1, nesting + 1);
    if (auto* error = std::get_if<ScriptError>(&body))
        return std::move(*error);
    return ScriptCommand{
        ScriptCommand::Loop{std::get<std::uint32_t>(count), std::move(std::get<ScriptCommands>(body))}};
}

std::variant<ScriptCommand, ScriptError> BlockParser::parse_if(const NumberedLine& line,
                                                               std::string_view condition_text,
                                                               std::uint32_t loop_depth, std::size_t nesting)
{
    const auto trimmed = trim_white_space(condition_text);
    ScriptCondition condition{};
    if (trimmed == "pass")
        condition = ScriptCondition::Pass;
    else if (trimmed == "fail")
        condition = ScriptCondition::Fail;
    else if (trimmed == "timeout")
        condition = ScriptCondition::Timeout;
    else
        return ScriptError{"\"if " + std::string(trimmed) + "\": expected pass, fail or timeout", line.number};
    // Like loops, an if is refused at its own line when nesting is already at the cap.
    if (auto error = nesting_error(line.number, nesting))
        return std::move(*error);
    // An If body keeps the loop depth: it is no loop for "break".
    auto body = parse_block(Closer{"fi", line.number}, loop_depth, nesting + 1);
    if (auto* error = std::get_if<ScriptError>(&body))
        return std::move(*error);
    return ScriptCommand{ScriptCommand::If{condition, std::move(std::get<ScriptCommands>(body))}};
}

} // namespace

std::variant<ParsedScript, ScriptError> parse_script(std::string_view text)
{
    // This is a while, not an if, so stacked marks are all removed.
    while (text.starts_with(byte_order_mark))
        text.remove_prefix(byte_order_mark.size());
    // The lines are views into the caller's text. The commands copy what they keep (Send texts,
    // pattern sources), so the result does not point into text.
    const auto lines = numbered_lines(text);
    ParsedScript script;
    BlockParser parser{lines, 0, script.warnings};
    auto commands = parser.parse_block(std::nullopt, 0, 0);
    if (auto* error = std::get_if<ScriptError>(&commands))
        return std::move(*error);
    script.commands = std::move(std::get<ScriptCommands>(commands));
    return script;
}

std::vector<NumberedLine> numbered_lines(std::string_view text)
{
    std::vector<NumberedLine> lines;
    std::uint64_t number = 1;
    while (true) {
        const auto end = text.find('\n');
        auto piece = text.substr(0, end);
        // Every CR at the end is dropped, so "x\r\r\n" gives "x"; a CR inside a line stays.
        while (piece.ends_with('\r'))
            piece.remove_suffix(1);
        lines.push_back({number++, piece});
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

std::variant<std::uint64_t, ScriptError> parse_whole_number(std::uint64_t line, std::string_view text,
                                                            std::string_view what)
{
    // The two wrappers differ only in the target type handed to parse_number.
    return parse_number<std::uint64_t>(line, text, what);
}

std::variant<std::uint32_t, ScriptError> parse_whole_number_u32(std::uint64_t line, std::string_view text,
                                                                std::string_view what)
{
    return parse_number<std::uint32_t>(line, text, what);
}

std::variant<Pattern, ScriptError> compile_pattern(std::uint64_t line, std::string_view text)
{
    auto compiled = Pattern::compile(text);
    if (auto* reason = std::get_if<Failure>(&compiled))
        return ScriptError{"invalid pattern " + quoted(text) + ": " + reason->text, line};
    return std::move(std::get<Pattern>(compiled));
}

} // namespace kelvo
