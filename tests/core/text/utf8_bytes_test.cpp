// The shape of UTF-8 bytes: which bytes continue a character.
#include "core/text/utf8_bytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
} // namespace kelvo
