// Trimming by the Unicode White_Space property on UTF-8 text.
#include "core/text/white_space.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

// The UTF-8 bytes of one code point, written out here rather than taken from the code under
// test, so that a wrong byte in its table shows.
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Every White_Space code point of Unicode.
const std::vector<char32_t> white_space{0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                                        0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                        0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

// Characters that look blank or stand next to a white-space one in the code table, but are
// not white space: a table one off, or a rule by looks, would trim them.
const std::vector<char32_t> not_white_space{0x08,   0x0E,   0x1F,   0x84,   0x86,   0xA1,   0x167F,
                                            0x1681, 0x180E, 0x1FFF, 0x200B, 0x200C, 0x2027, 0x202A,
                                            0x202E, 0x2030, 0x205E, 0x2060, 0x2FFF, 0x3001, 0xFEFF};

TEST(WhiteSpace, EveryWhiteSpaceCharacterIsTrimmedAtEitherEnd)
{
    for (char32_t c : white_space) {
        const std::string space = utf8(c);
        const std::string text = space + "a" + space + "b" + space;
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c));
        EXPECT_EQ(trim_white_space(text), "a" + space + "b");
        EXPECT_EQ(trim_start_white_space(text), "a" + space + "b" + space);
        EXPECT_EQ(trim_end_white_space(text), space + "a" + space + "b");
        EXPECT_EQ(trim_white_space(space), "");
    }
}

TEST(WhiteSpace, NeighboursOfWhiteSpaceAreKept)
{
    for (char32_t c : not_white_space) {
        const std::string text = utf8(c) + "a" + utf8(c);
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c));
        EXPECT_EQ(trim_white_space(text), text);
    }
}

TEST(WhiteSpace, RunsOfMixedWhiteSpaceGoWhole)
{
    const std::string all = utf8(0x3000) + " \t" + utf8(0xA0) + utf8(0x2028) + "\r\n" + utf8(0x85);
    EXPECT_EQ(trim_white_space(all + "x" + all), "x");
    EXPECT_EQ(trim_white_space(all), "");
    EXPECT_EQ(trim_start_white_space(all), "");
    EXPECT_EQ(trim_end_white_space(all), "");
    EXPECT_EQ(trim_white_space(""), "");
}

// Bytes that are not UTF-8 are never white space, and trimming stops at them; a complete
// white-space character next to them still goes.
TEST(WhiteSpace, InvalidBytesAreNeverWhiteSpace)
{
    struct Case {
        std::string_view text, trimmed;
    };
    const std::vector<Case> cases{
        {"a\xA0", "a\xA0"}, // the second byte of U+00A0 alone
        {"\xA0"
         "a",
         "\xA0"
         "a"},
        {"a\xC2", "a\xC2"},         // a lead byte alone
        {"a\xE3\x80", "a\xE3\x80"}, // U+3000 cut short
        {"\x80\x80"
         "a",
         "\x80\x80"
         "a"},                      // the tail of U+2000 without its lead
        {" \xC2 ", "\xC2"},         // white space round an invalid byte goes
        {"a\xC2\xC2\xA0", "a\xC2"}, // a broken lead before a whole U+00A0
        {"\xE2\x80\x80\x80"
         "a",
         "\x80"
         "a"},                              // U+2000 and a stray continuation byte
        {"a\xE2\x80\xA0", "a\xE2\x80\xA0"}, // U+2020, which ends in the bytes 80 A0
    };
    for (const Case& c : cases)
        EXPECT_EQ(trim_white_space(c.text), c.trimmed) << testing::PrintToString(std::string(c.text));
}

// The result is a view into the text given, so callers can tell where it stood.
TEST(WhiteSpace, TheResultViewsTheTextGiven)
{
    const std::string text = "\xC2\xA0 ab \xE3\x80\x80";
    const std::string_view trimmed = trim_white_space(text);
    EXPECT_EQ(trimmed.data(), text.data() + 3);
    EXPECT_EQ(trimmed.size(), 2U);
}

} // namespace
} // namespace kelvo
