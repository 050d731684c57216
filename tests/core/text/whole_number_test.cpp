// Whole numbers as users type them: digits alone, or with white space and a plus round them.
#include "core/text/whole_number.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

struct Case {
    std::string_view text;
    std::optional<std::uint64_t> value;
};

// Only digits, within the type: nothing round them, no sign, no other base.
TEST(WholeNumber, DigitsAloneWithinTheType)
{
    const std::vector<Case> cases{
        {"0", 0},
        {"007", 7},
        {"255", 255},
        {"256", std::nullopt}, // beyond the type
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+1", std::nullopt},
        {"-0", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1x", std::nullopt},
        {"0x1", std::nullopt},
        {"1e2", std::nullopt},
        {"1.0", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt}, // a full-width digit one
    };
    for (const Case& c : cases) {
        const auto value = parse_digits<std::uint8_t>(c.text);
        EXPECT_EQ(value ? std::optional<std::uint64_t>(*value) : std::nullopt, c.value) << c.text;
    }
    EXPECT_EQ(parse_digits<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(parse_digits<std::uint64_t>("18446744073709551616"), std::nullopt);
}

// A digit string embedded in a longer buffer is read only as far as the view goes.
TEST(WholeNumber, ReadsOnlyTheViewGiven)
{
    const std::string_view buffer = "12345";
    EXPECT_EQ(parse_digits<unsigned>(buffer.substr(0, 2)), 12U);
    EXPECT_EQ(parse_whole_number_text<unsigned>(buffer.substr(1, 3)), 234U);
}

// Typed text: Unicode white space at either end and one leading plus are allowed.
TEST(WholeNumber, TypedTextAllowsWhiteSpaceAndOnePlus)
{
    const std::vector<Case> cases{
        {"42", 42},
        {" +42\t", 42},
        {"\xC2\xA0"
         "7\xE3\x80\x80",
         7}, // no-break and ideographic spaces
        {"+0", 0},
        {"4294967295", 4294967295U},
        {"4294967296", std::nullopt}, // beyond the type
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"++1", std::nullopt},
        {"+ 1", std::nullopt}, // nothing between the plus and the digits
        {"-1", std::nullopt},
        {"1 2", std::nullopt},
        {"1\xE2\x80\x8B", std::nullopt}, // a zero-width space is no white space
    };
    for (const Case& c : cases) {
        const auto value = parse_whole_number_text<std::uint32_t>(c.text);
        EXPECT_EQ(value ? std::optional<std::uint64_t>(*value) : std::nullopt, c.value) << c.text;
    }
}

} // namespace
} // namespace kelvo
