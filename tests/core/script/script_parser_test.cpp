/*
 * Tests parse_script and its helpers by feeding in script text and comparing the result against
 * expected command trees, warnings and errors. describe flattens a parsed tree into one compact
 * string, recursing into if and loop bodies, so that a whole parse can be compared in a single
 * check. parse_ok and parse_error unwrap the variant result and record a non-fatal failure when
 * the other alternative comes back. The tables cover line splitting, white-space trimming, number
 * limits, block matching, nesting caps, pattern compilation, deep copies, and the numbered_lines
 * and parse_whole_number helpers called directly.
 */
#include "core/script/script_parser.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// The tree in a compact text form, so that a whole parse fits in one table cell.
std::string describe(const ScriptCommands& commands);

// Dispatches on the variant with std::visit; If and Loop call the list overload for their bodies,
// which is why that overload is declared first. Conditions print as their integer value, and the
// tables show pass as 0, fail as 1 and timeout as 2.
std::string describe(const ScriptCommand& command)
{
    // std::visit needs an overload for every alternative of the variant, so a new command kind
    // will not compile here until a matching operator() is added.
    struct Visitor {
        std::string operator()(const ScriptCommand::Send& c) const
        {
            // Brackets make trailing blanks, tabs and carriage returns in the sent text visible in
            // the expected strings; the number is the source line the send came from.
            return "send " + std::to_string(c.line) + " [" + c.text + "]";
        }
        std::string operator()(const ScriptCommand::Sleep& c) const
        {
            return "sleep " + std::to_string(c.milliseconds);
        }
        std::string operator()(const ScriptCommand::Timeout& c) const
        {
            return "timeout " + std::to_string(c.milliseconds);
        }
        std::string operator()(const ScriptCommand::PassPattern& c) const
        {
            // source() is compared as written, so a pattern's trailing blanks and tabs show up in
            // the tree.
            return "pass [" + c.pattern.source() + "]";
        }
        std::string operator()(const ScriptCommand::FailPattern& c) const
        {
            return "fail [" + c.pattern.source() + "]";
        }
        std::string operator()(const ScriptCommand::If& c) const
        {
            return "if " + std::to_string(static_cast<int>(c.condition)) + " {" + describe(c.body) + "}";
        }
        std::string operator()(const ScriptCommand::Loop& c) const
        {
            return "loop " + std::to_string(c.count) + " {" + describe(c.body) + "}";
        }
        std::string operator()(const ScriptCommand::Break&) const { return "break"; }
        std::string operator()(const ScriptCommand::Stop&) const { return "stop"; }
    };
    return std::visit(Visitor{}, command.value);
}

// The separator goes only between items, so an empty list gives "": an empty file describes as ""
// and an empty body as "{}".
std::string describe(const ScriptCommands& commands)
{
    std::string out;
    for (const auto& command : commands) {
        if (!out.empty())
            out += "; ";
        out += describe(command);
    }
    return out;
}

// On an error it returns an empty ParsedScript instead of aborting, so the caller's own
// comparisons still run and show what was expected.
ParsedScript parse_ok(std::string_view text)
{
    auto result = parse_script(text);
    if (auto* error = std::get_if<ScriptError>(&result)) {
        ADD_FAILURE() << "unexpected error: " << error->display();
        return {};
    }
    // Moves the script out of the local variant; the variant is not used again afterwards.
    return std::move(std::get<ParsedScript>(result));
}

// The mirror of parse_ok: a script that parses gives a default ScriptError, whose message and line
// then fail the caller's checks as well.
ScriptError parse_error(std::string_view text)
{
    auto result = parse_script(text);
    if (auto* script = std::get_if<ParsedScript>(&result)) {
        ADD_FAILURE() << "parsed without error: " << describe(script->commands);
        return {};
    }
    return std::get<ScriptError>(result);
}

// Builds the large nesting inputs; the single reserve keeps 100,000 appends from reallocating over
// and over.
std::string repeat(std::string_view text, std::size_t times)
{
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// These texts must match the parser's wording exactly, because the warnings are compared as a
// whole vector, in order.
std::string tab_warning(int line)
{
    return "line " + std::to_string(line) + ": tab inside the line is kept (legacy removed it)";
}
std::string break_warning(int line)
{
    return "line " + std::to_string(line) + ": \"break\" outside a loop ends the script";
}
std::string sleep_warning(int line, std::string_view statement)
{
    return "line " + std::to_string(line) + ": \"" + std::string(statement) +
           "\" is sent as a command (use lowercase \"sleep N\")";
}

// Name is used for SCOPED_TRACE, tree is the expected describe output, and warnings are listed in
// the order the parser emits them.
struct ParseCase {
    const char* name;
    std::string text;
    std::string tree;
    std::vector<std::string> warnings;
};

TEST(ScriptParser, ParsesLinesIntoCommandsAndWarnings)
{
    const ParseCase cases[] = {
        {"empty file", "", "", {}},
        {"blank lines only", "\n  \n\t\n\r\n \t \n", "", {}},
        {"byte-order marks are dropped",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "ATI\nAT",
         "send 1 [ATI]; send 2 [AT]",
         {}},
        {"a mark after the start is kept",
         "ATI\n\xEF\xBB\xBF"
         "AT",
         "send 1 [ATI]; send 2 [\xEF\xBB\xBF"
         "AT]",
         {}},
        {"CR LF ends lines like LF", "ATI\r\nsleep 5\r\r\n\r\nAT", "send 1 [ATI]; sleep 5; send 4 [AT]", {}},
        {"CR alone ends no line", "ATI\rAT\rsleep 5\r", "send 1 [ATI\rAT\rsleep 5]", {}},
        {"blank lines are counted", "\n\nATI", "send 3 [ATI]", {}},
        {"leading spaces and tabs go", "  \tATI", "send 1 [ATI]", {}},
        {"inner tab is kept", "AT\t1", "send 1 [AT\t1]", {tab_warning(1)}},
        {"trailing tab is dropped but warned", "ATI\t", "send 1 [ATI]", {tab_warning(1)}},
        {"tab-only rest of a line is blank", " \t \t", "", {}},
        {"trailing Unicode white space goes",
         "ATI\xC2\xA0\xE3\x80\x80\xE2\x80\x8A\xE2\x80\xAF\xC2\x85\xE1\x9A\x80\xE2\x81\x9F\xE2\x80\xA8\xE2\x80\xA9\v\f",
         "send 1 [ATI]",
         {}},
        {"leading no-break space stays",
         "\xC2\xA0"
         "ATI",
         "send 1 [\xC2\xA0"
         "ATI]",
         {}},
        {"zero-width space is not white space", "ATI\xE2\x80\x8B", "send 1 [ATI\xE2\x80\x8B]", {}},
        {"an invalid byte is not white space", "ATI \xC2", "send 1 [ATI \xC2]", {}},
        {"a stray continuation byte stays", "ATI\xA0", "send 1 [ATI\xA0]", {}},
        {"sleep", "sleep 500\nsleep +500\nsleep 007\nsleep 0", "sleep 500; sleep 500; sleep 7; sleep 0", {}},
        {"sleep of 2^64-1", "sleep 18446744073709551615", "sleep 18446744073709551615", {}},
        {"sleep value with blanks around", "sleep \xE3\x80\x80 42 \xC2\xA0", "sleep 42", {}},
        {"timeout", "timeout=100\ntimeout= 0 ", "timeout 100; timeout 0", {}},
        {"sleep alone is sent with a warning", "sleep", "send 1 [sleep]", {sleep_warning(1, "sleep")}},
        {"sleep with trailing blanks is sent with a warning",
         "sleep   ",
         "send 1 [sleep]",
         {sleep_warning(1, "sleep")}},
        {"capital Sleep is sent with a warning", "Sleep 100", "send 1 [Sleep 100]", {sleep_warning(1, "Sleep 100")}},
        {"look-alikes are sent silently",
         "SLEEP 5\nsleepy\nloop_start 1\nif\nif   \nStop\nbreak it\nfi fi\nLoop=1\nsleep5",
         "send 1 [SLEEP 5]; send 2 [sleepy]; send 3 [loop_start 1]; send 4 [if]; send 5 [if]; send 6 [Stop]; "
         "send 7 [break it]; send 8 [fi fi]; send 9 [Loop=1]; send 10 [sleep5]",
         {}},
        {"loop with blanks before loop_start",
         "loop=3\n\n \t\n  loop_start \t\nATI\nloop_end",
         "loop 3 {send 5 [ATI]}",
         {}},
        {"loop of 0 and of 2^32-1",
         "loop=0\nloop_start\nloop_end\nloop=+4294967295\nloop_start\nloop_end",
         "loop 0 {}; loop 4294967295 {}",
         {}},
        {"closers with blanks and tabs",
         "loop=1\nloop_start\n  loop_end\t\nif fail\n\tfi  ",
         "loop 1 {}; if 1 {}",
         {tab_warning(3)}},
        {"if conditions",
         "if  pass \nATI\nfi\nif fail\nfi\nif \ttimeout\nfi",
         "if 0 {send 2 [ATI]}; if 1 {}; if 2 {}",
         {tab_warning(6)}},
        {"nested blocks close in order",
         "loop=2\nloop_start\nif pass\nloop=1\nloop_start\nstop\nloop_end\nfi\nloop_end",
         "loop 2 {if 0 {loop 1 {stop}}}",
         {}},
        {"break at top level", "break", "break", {break_warning(1)}},
        {"break in an If at top level", "if pass\n break\nfi", "if 0 {break}", {break_warning(2)}},
        {"break in a loop",
         "loop=1\nloop_start\nbreak\nif fail\nbreak\nfi\nloop_end",
         "loop 1 {break; if 1 {break}}",
         {}},
        {"break after a loop", "loop=1\nloop_start\nloop_end\nbreak", "loop 1 {}; break", {break_warning(4)}},
        {"patterns keep trailing blanks",
         "pass_pattern=OK  \n  fail_pattern=ERR \xC2\xA0",
         "pass [OK  ]; fail [ERR \xC2\xA0]",
         {}},
        {"pattern keeps a trailing tab", "fail_pattern=ERR\t", "fail [ERR\t]", {tab_warning(1)}},
        {"empty pattern", "pass_pattern=\nfail_pattern=", "pass []; fail []", {}},
        {"stop", "stop   \nstop\t\nStop", "stop; stop; send 3 [Stop]", {tab_warning(2)}},
        {"warnings in line order",
         "break\nsleep\n\tAT\t1\nSleep 1\t",
         "break; send 2 [sleep]; send 3 [AT\t1]; send 4 [Sleep 1]",
         {break_warning(1), sleep_warning(2, "sleep"), tab_warning(3), tab_warning(4), sleep_warning(4, "Sleep 1")}},
        {"no tab warning for the lines up to loop_start", "loop=1\n\t\n\tloop_start\t\nloop_end", "loop 1 {}", {}},
    };
    // The trace names the failing case; the tree and the warnings are checked separately, so one
    // wrong case can report both mismatches.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto script = parse_ok(c.text);
        EXPECT_EQ(describe(script.commands), c.tree);
        EXPECT_EQ(script.warnings, c.warnings);
    }
}

// line is 64-bit to match ScriptError::line, which the error display test fills with the largest
// uint64 value.
struct ErrorCase {
    std::string text;
    std::string message;
    std::uint64_t line;
};

TEST(ScriptParser, RefusesWithTheFirstErrorAndItsLine)
{
    const ErrorCase cases[] = {
        {"fi", "\"fi\" without a matching opening line", 1},
        {"ATI\n  loop_end \t", "\"loop_end\" without a matching opening line", 2},
        {"loop_start", "\"loop_start\" without a matching opening line", 1},
        {"fi\nloop_end", "\"fi\" without a matching opening line", 1},
        {"if pass\nloop_end\nfi", "\"loop_end\" without a matching opening line", 2},
        {"loop=1\nloop_start\nfi\nloop_end", "\"fi\" without a matching opening line", 3},
        {"loop=1\nloop_start\nloop_start\nloop_end", "\"loop_start\" without a matching opening line", 3},
        {"sleep -5", "sleep time \"-5\" is not a whole number", 1},
        {"sleep 1.5", "sleep time \"1.5\" is not a whole number", 1},
        {"sleep 1 000", "sleep time \"1 000\" is not a whole number", 1},
        {"sleep 18446744073709551616", "sleep time \"18446744073709551616\" is not a whole number", 1},
        {"sleep 99999999999999999999999", "sleep time \"99999999999999999999999\" is not a whole number", 1},
        {"sleep +", "sleep time \"+\" is not a whole number", 1},
        {"sleep ++5", "sleep time \"++5\" is not a whole number", 1},
        {"sleep 0x10", "sleep time \"0x10\" is not a whole number", 1},
        {"sleep \xEF\xBC\x95", "sleep time \"\xEF\xBC\x95\" is not a whole number", 1},
        {"\n\ntimeout=", "timeout \"\" is not a whole number", 3},
        {"timeout= 12x \t", "timeout \"12x\" is not a whole number", 1},
        {"loop=4294967296\nloop_start\nloop_end", "loop count \"4294967296\" is not a whole number", 1},
        {"loop=-\nloop_start\nloop_end", "loop count \"-\" is not a whole number", 1},
        {"loop=\nloop_start\nloop_end", "loop count \"\" is not a whole number", 1},
        {"loop=3\nATI", "expected \"loop_start\" after \"loop=\" on line 1", 2},
        {"ATI\nloop=3\n\n \nloop_start x", "expected \"loop_start\" after \"loop=\" on line 2", 5},
        {"ATI\nloop=3\n\n \t \n", "\"loop=\" without \"loop_start\"", 2},
        {"loop=3", "\"loop=\" without \"loop_start\"", 1},
        {"if PASS", "\"if PASS\": expected pass, fail or timeout", 1},
        {"if\tpass\nfi", "\"fi\" without a matching opening line", 2}, // "if" needs its space
        {"if  maybe later \nfi", "\"if maybe later\": expected pass, fail or timeout", 1},
        {"if pass\nATI", "missing \"fi\"", 1},
        {"ATI\nloop=1\nloop_start\nATI\n", "missing \"loop_end\"", 2},
        {"loop=1\nloop_start\nif fail\nloop_end", "\"loop_end\" without a matching opening line", 4},
        {"loop=1\nloop_start\nif fail\n", "missing \"fi\"", 3},
        {"loop=1\nloop_start\nsleep x\nloop_end", "sleep time \"x\" is not a whole number", 3},
        {"ATI\t\nbreak\nfi", "\"fi\" without a matching opening line", 3},
    };
    // Each input is traced by its own text, since these cases have no name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto error = parse_error(c.text);
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.line, c.line);
    }
}

// The tail of the message is the regex engine's own reason, which is not fixed, so the test checks
// only the quoted prefix, keeping the two trailing blanks, and that something follows it.
TEST(ScriptParser, InvalidPatternQuotesThePatternAndTheEngine)
{
    const auto error = parse_error("ATI\npass_pattern=(  ");
    EXPECT_EQ(error.line, 2u);
    const std::string prefix = "invalid pattern \"(  \": ";
    ASSERT_TRUE(error.message.starts_with(prefix)) << error.message;
    EXPECT_GT(error.message.size(), prefix.size()) << "the engine's reason is missing";

    const auto fail = parse_error("fail_pattern=[a");
    EXPECT_TRUE(fail.message.starts_with("invalid pattern \"[a\": ")) << fail.message;
}

TEST(ScriptParser, ErrorDisplayText)
{
    // display puts "line N: " before the message; the second check builds an error by hand to show
    // that the largest line number prints in full.
    EXPECT_EQ(parse_error("\n\nif PASS").display(), "line 3: \"if PASS\": expected pass, fail or timeout");
    EXPECT_EQ((ScriptError{"missing \"fi\"", 18446744073709551615u}).display(),
              "line 18446744073709551615: missing \"fi\"");
}

// The nine top-level commands come in variant order: send 0, sleep 1, timeout 2, pass 3, fail 4,
// if 5, loop 6, break 7 and stop 8. Reordering the variant's alternatives breaks this test, and
// any code that relies on those indexes.
TEST(ScriptParser, CommandTagsFollowTheFormatOrder)
{
    const auto script = parse_ok("ATI\nsleep 1\ntimeout=2\npass_pattern=a\nfail_pattern=b\nif pass\nfi\n"
                                 "loop=1\nloop_start\nloop_end\nbreak\nstop");
    ASSERT_EQ(script.commands.size(), 9u);
    for (std::size_t i = 0; i < script.commands.size(); ++i)
        EXPECT_EQ(script.commands[i].value.index(), i);
}

TEST(ScriptParser, ParsedPatternsSearchWithTheirSource)
{
    // The look-behind and the back-reference must both work: "v3.3" matches because \1 repeats the
    // 3, and "v3.4" does not. "ERR  " keeps its two trailing blanks, so "ERR 1", with one blank,
    // misses.
    const auto script = parse_ok("pass_pattern=(?<=v)(\\d)\\.\\1\nfail_pattern=ERR  ");
    ASSERT_EQ(script.commands.size(), 2u);
    const auto& pass = std::get<ScriptCommand::PassPattern>(script.commands[0].value).pattern;
    const auto& fail = std::get<ScriptCommand::FailPattern>(script.commands[1].value).pattern;
    EXPECT_TRUE(pass.find("fw v3.3 ready"));
    EXPECT_FALSE(pass.find("fw v3.4 ready"));
    EXPECT_FALSE(fail.find("ERR 1"));
    EXPECT_TRUE(fail.find("ERR  1"));
}

// The original is destroyed at the closing brace before the copy is searched, so the copied
// patterns must work without the original's storage, including nested bodies inside loop and if.
TEST(ScriptParser, DeepCopyOutlivesTheOriginal)
{
    ScriptCommands copy;
    {
        auto original = std::make_unique<ParsedScript>(
            parse_ok("loop=2\nloop_start\npass_pattern=O(K)\\1\nATI\nif pass\nfail_pattern=E(?=R)\nAT\nfi\nloop_end"));
        copy = original->commands;
    }
    EXPECT_EQ(describe(copy), "loop 2 {pass [O(K)\\1]; send 4 [ATI]; if 0 {fail [E(?=R)]; send 7 [AT]}}");
    const auto& loop = std::get<ScriptCommand::Loop>(copy[0].value);
    // "O(K)\1" needs K twice, so "xOKK" matches; "E(?=R)" looks ahead for R, so it matches "ERR"
    // but not "EX".
    EXPECT_TRUE(std::get<ScriptCommand::PassPattern>(loop.body[0].value).pattern.find("xOKK"));
    const auto& inner = std::get<ScriptCommand::If>(loop.body[2].value);
    EXPECT_TRUE(std::get<ScriptCommand::FailPattern>(inner.body[0].value).pattern.find("ERR"));
    EXPECT_FALSE(std::get<ScriptCommand::FailPattern>(inner.body[0].value).pattern.find("EX"));
}

// Each repeated unit opens two levels, an if and a loop, so depth/2 units reach depth levels only
// when the cap is even.
TEST(ScriptParser, NestingUpToTheCapParsesAndCopies)
{
    const auto depth = max_script_nesting;
    const auto text =
        repeat("if pass\nloop=1\nloop_start\n", depth / 2) + "stop\n" + repeat("loop_end\nfi\n", depth / 2);
    const auto script = parse_ok(text);
    // Copying the deepest allowed tree checks that copying, like parsing, handles the full depth.
    auto copy = script.commands;
    const ScriptCommands* level = &copy;
    std::size_t levels = 0;
    // Walks the first command of each level down to the body that holds stop. Each step is an If
    // or a Loop, because the text nests only those two.
    while (!level->empty() && !std::holds_alternative<ScriptCommand::Stop>(level->front().value)) {
        const auto& command = level->front().value;
        level = std::holds_alternative<ScriptCommand::If>(command) ? &std::get<ScriptCommand::If>(command).body
                                                                   : &std::get<ScriptCommand::Loop>(command).body;
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    // The innermost body must hold only the stop.
    ASSERT_EQ(level->size(), 1u);
}

TEST(ScriptParser, NestingBeyondTheCapIsRefusedAtTheOpeningLine)
{
    // The error lands on the opener that goes past the cap. With one if per line that is line
    // cap+1. With two lines per loop, the (cap+1)th loop's "loop=" line is 2*cap+1.
    const std::string message = "nesting deeper than " + std::to_string(max_script_nesting) + " levels";

    // The input goes far past the cap; the expected line shows that parsing stops at the first
    // opener beyond it.
    const auto ifs = parse_error(repeat("if pass\n", 100'000));
    EXPECT_EQ(ifs.message, message);
    EXPECT_EQ(ifs.line, max_script_nesting + 1);

    const auto loops = parse_error(repeat("loop=1\nloop_start\n", 100'000));
    EXPECT_EQ(loops.message, message);
    EXPECT_EQ(loops.line, 2 * max_script_nesting + 1);

    // Closed at every level, one deeper than allowed: still refused, at the deepest opener.
    const auto closed =
        parse_error(repeat("if fail\n", max_script_nesting + 1) + repeat("fi\n", max_script_nesting + 1));
    EXPECT_EQ(closed.message, message);
    EXPECT_EQ(closed.line, max_script_nesting + 1);
}

TEST(ScriptParser, WholeNumbers)
{
    struct Case {
        std::string text;
        std::optional<std::uint64_t> u64;
        std::optional<std::uint32_t> u32;
    };
    const Case cases[] = {
        {"0", 0, 0},
        {"000123", 123, 123},
        {"+7", 7, 7},
        {" \t\xC2\xA0 12 \xE3\x80\x80", 12, 12},
        {"4294967295", 4294967295u, 4294967295u},
        {"4294967296", 4294967296u, std::nullopt},
        {"18446744073709551615", 18446744073709551615u, std::nullopt},
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"00000000000000000000000000018446744073709551615", 18446744073709551615u, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"-0", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"+ 1", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"1_000", std::nullopt, std::nullopt},
        {"\xD9\xA3", std::nullopt, std::nullopt}, // an Arabic-Indic digit is no ASCII digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The wide parser accepts values up to 2^64-1, and the narrow one up to 2^32-1, as the
        // loop count does.
        const auto wide = parse_whole_number(9, c.text, "sleep time");
        const auto narrow = parse_whole_number_u32(9, c.text, "loop count");
        if (c.u64) {
            ASSERT_TRUE(std::holds_alternative<std::uint64_t>(wide));
            EXPECT_EQ(std::get<std::uint64_t>(wide), *c.u64);
        } else {
            ASSERT_TRUE(std::holds_alternative<ScriptError>(wide));
            // Only the wide error's line is checked; the narrow branch checks just the label.
            EXPECT_EQ(std::get<ScriptError>(wide).line, 9u);
            EXPECT_TRUE(std::get<ScriptError>(wide).message.starts_with("sleep time \""));
        }
        if (c.u32) {
            ASSERT_TRUE(std::holds_alternative<std::uint32_t>(narrow));
            EXPECT_EQ(std::get<std::uint32_t>(narrow), *c.u32);
        } else {
            ASSERT_TRUE(std::holds_alternative<ScriptError>(narrow));
            EXPECT_TRUE(std::get<ScriptError>(narrow).message.starts_with("loop count \""));
        }
    }
}

// The CRs before that LF are dropped, giving "a"; the lone CR in "b\rc" stays. A final LF gives an
// empty fourth line, and blank lines keep their numbers.
TEST(ScriptParser, NumberedLines)
{
    const auto lines = numbered_lines("a\r\r\n\nb\rc\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 1u);
    EXPECT_EQ(lines[0].text, "a");
    EXPECT_EQ(lines[1].text, "");
    EXPECT_EQ(lines[2].text, "b\rc");
    EXPECT_EQ(lines[3].number, 4u);
    EXPECT_EQ(lines[3].text, "");

    const auto empty = numbered_lines("");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].text, "");
}

} // namespace
} // namespace kelvo
