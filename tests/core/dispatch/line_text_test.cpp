#include "core/dispatch/line_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(DecodeLine, Utf8ReplacesEachMaximalInvalidSubpart)
{
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"ascii", "abc", "abc"},
        {"two-byte", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"four-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"lone FF", "\xFF", fffd},
        {"lone continuation", "a\x80z", "a" + fffd + "z"},
        {"truncated three-byte is one subpart", "\xE2\x82z", fffd + "z"},
        {"overlong C0 80 is two", "\xC0\x80", fffd + fffd},
        {"surrogate ED A0 80 is three", "\xED\xA0\x80", fffd + fffd + fffd},
        {"F4 90 is beyond U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"truncated at end", "ok\xF0\x9F\x98", "ok" + fffd},
        {"NUL passes decoding", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode_line(bytes(c.in), true), c.out) << c.what;
}

TEST(DecodeLine, AsciiShowsEveryHighByteAsQuestionMark)
{
    EXPECT_EQ(decode_line(bytes("caf\xC3\xA9"), false), "caf??");
    EXPECT_EQ(decode_line(bytes("\xFF\x7F"), false), "?\x7F");
}

TEST(StripEscapes, Cases)
{
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"colour around a word", "\x1B[31mword\x1B[0m", "word"},
        {"NUL CR LF removed", std::string("a\0b\r\n", 5), "ab"},
        {"unfinished sequence runs to the end", "text\x1B[", "text"},
        {"unfinished with parameters", "text\x1B[12;3", "text"},
        {"ESC and a letter stay", "a\x1B" "Bc", "a\x1B" "Bc"},
        {"ESC ESC [0m leaves one ESC", "\x1B\x1B[0mx", "\x1Bx"},
        {"trailing ESC stays", "x\x1B", "x\x1B"},
        {"tab and U+FFFD pass", "a\tb\xEF\xBF\xBD", "a\tb\xEF\xBF\xBD"},
        {"non-ASCII inside a sequence is removed", "\x1B[\xC3\xA9mX", "X"},
        {"ESC then LF: LF removed, ESC kept", "\x1B\n", "\x1B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strip_escapes(c.in), c.out) << c.what;
        EXPECT_EQ(clean_line(bytes(c.in), true), c.out) << c.what << " (one pass)";
    }
}

TEST(CleanLine, EqualsDecodeThenStripInBothModes)
{
    const std::string samples[] = {"plain line\r\n", "\x1B[1;32m\xC3\xA9t\xC3\xA9\x1B[0m\n", "\xFF\x1B[\xFF" "A\xFE",
                                   std::string("\0\x1B", 2), "\x1B\xC3\xA9", "abc\x1B"};
    for (const std::string& s : samples)
        for (bool utf8 : {true, false})
            EXPECT_EQ(clean_line(bytes(s), utf8), strip_escapes(decode_line(bytes(s), utf8)));
}

} // namespace
} // namespace kelvo
