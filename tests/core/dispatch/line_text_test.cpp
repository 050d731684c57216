#include "core/dispatch/line_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// What the line cutter makes of one line, written into the room it sets aside; a write past
// that room fails the test.
std::string cleaned(std::string_view in, bool utf8)
{
    const std::size_t room = clean_line_room(in.size());
    const std::string guard(8, '\x5A');
    std::string out = std::string(room, '\0') + guard;
    const std::size_t n = clean_line_into(bytes(in), utf8, out.data());
    EXPECT_LE(n, room);
    EXPECT_EQ(out.substr(room), guard) << "wrote past its room";
    out.resize(n);
    return out;
}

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

TEST(CleanLineInto, RemovesLineEndsAndEscapeSequences)
{
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"colour around a word", "\x1B[31mword\x1B[0m", "word"},
        {"NUL CR LF removed", std::string("a\0b\r\n", 5), "ab"},
        // The final byte may be any of 0x40 to 0x7E, both ends included.
        {"@ is a final byte", "\x1B[@Hello", "Hello"},
        {"~ is a final byte", "\x1B[3~Hello", "Hello"},
        {"? is not", "\x1B[?25lHello", "Hello"},
        {"unfinished sequence runs to the end", "text\x1B[", "text"},
        {"unfinished with parameters", "text\x1B[12;3", "text"},
        {"ESC and a letter stay",
         "a\x1B"
         "Bc",
         "a\x1B"
         "Bc"},
        {"ESC ESC [0m leaves one ESC", "\x1B\x1B[0mx", "\x1Bx"},
        {"trailing ESC stays", "x\x1B", "x\x1B"},
        {"tab and U+FFFD pass", "a\tb\xEF\xBF\xBD", "a\tb\xEF\xBF\xBD"},
        {"non-ASCII inside a sequence is removed", "\x1B[\xC3\xA9mX", "X"},
        {"ESC then LF: LF removed, ESC kept", "\x1B\n", "\x1B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleaned(c.in, true), c.out) << c.what;
}

// Decoding and stripping in one pass, past the plain start the cutter copies as it is.
TEST(CleanLineInto, DecodesThenStripsInBothModes)
{
    struct Case {
        std::string in;
        std::string utf8;
        std::string ascii;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"plain line\r\n", "plain line", "plain line"},
        {"\x1B[1;32m\xC3\xA9t\xC3\xA9\x1B[0m\n", "\xC3\xA9t\xC3\xA9", "??t??"},
        // A replacement character inside a sequence is part of it; "A" ends it.
        {"\xFF\x1B[\xFF"
         "A\xFE",
         fffd + fffd, "??"},
        {std::string("\0\x1B", 2), "\x1B", "\x1B"},
        {"\x1B\xC3\xA9", "\x1B\xC3\xA9", "\x1B??"},
        {"abc\x1B", "abc\x1B", "abc\x1B"},
        // Every byte replaced: the whole room the cutter sets aside.
        {"\xFF\x80\xFE", fffd + fffd + fffd, "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(cleaned(c.in, true), c.utf8);
        EXPECT_EQ(cleaned(c.in, false), c.ascii);
    }
}

} // namespace
} // namespace kelvo
