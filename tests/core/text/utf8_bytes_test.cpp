// The shape of UTF-8 bytes: which bytes continue a character, and which texts are well formed.
#include "core/text/utf8_bytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace kelvo {
namespace {

// The bytes that start a character are as many as the characters: one-, two-, three- and
// four-byte characters alike.
TEST(Utf8Bytes, EveryCharacterHasOneByteThatStartsIt)
{
    const std::string_view text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"; // a é € 😀 z
    const auto starts = std::count_if(text.begin(), text.end(),
                                      [](char c) { return !is_utf8_continuation(static_cast<unsigned char>(c)); });
    EXPECT_EQ(starts, 5);
}

TEST(Utf8Bytes, OnlyBytesFrom80ToBFContinue)
{
    for (unsigned byte : {0x00U, 0x41U, 0x7FU, 0xC0U, 0xC2U, 0xE2U, 0xF0U, 0xFFU})
        EXPECT_FALSE(is_utf8_continuation(static_cast<unsigned char>(byte))) << byte;
    for (unsigned byte : {0x80U, 0x9FU, 0xA0U, 0xBFU})
        EXPECT_TRUE(is_utf8_continuation(static_cast<unsigned char>(byte))) << byte;
}

// The check a script file and a typed command pass before they are sent: each form a decoder
// would replace is refused, the largest and smallest of each length are taken.
TEST(Utf8Bytes, ValidOnlyWhereNothingWouldBeReplaced)
{
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ASCII with a NUL", "a\0b"s, true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"U+0080 and U+07FF", "\xC2\x80\xDF\xBF", true},
        {"U+0800 and U+D7FF", "\xE0\xA0\x80\xED\x9F\xBF", true},
        {"U+E000 and U+10FFFF", "\xEE\x80\x80\xF4\x8F\xBF\xBF", true},
        {"lone continuation", "a\x80", false},
        {"overlong two bytes", "\xC0\x80", false},
        {"overlong two bytes, C1", "\xC1\xBF", false},
        {"overlong three bytes", "\xE0\x9F\xBF", false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 and up", "\xF5\x80\x80\x80", false},
        {"FF", "\xFF", false},
        {"a start followed by ASCII",
         "\xC3"
         "A",
         false},
        {"cut off at the end", "ok\xF0\x9F\x98", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.what;
}

} // namespace
} // namespace kelvo
