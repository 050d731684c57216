// The numbers a user types that the settings share with OPEN and the settings dialog.
#include "core/settings/settings_texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kelvo {
namespace {

// Baud text may have blanks around it, including U+00A0 and U+3000, one leading plus, and leading
// zeros. The range 110 to 6000000 is inclusive at both ends.
TEST(ParseBaud, AcceptsTheRangeWithBlanksAndPlus)
{
    const std::vector<std::pair<std::string, std::uint32_t>> good{
        {"115200", 115200}, {"115200 ", 115200},  {" \t115200\u00a0\u3000", 115200}, {"+9600", 9600},
        {"110", 110},       {"6000000", 6000000}, {"0001500000", 1500000},
    };
    for (const auto& [text, value] : good) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_baud(text), OrFailure<std::uint32_t>(value));
    }
}

// A refusal quotes the text with its outer blanks trimmed and inner blanks kept, then states the
// range. Extra signs, minus, hex, fractions, inner spaces and values beyond 32 bits are all
// refused.
TEST(ParseBaud, RefusesWithTheTrimmedText)
{
    const std::vector<std::pair<std::string, std::string>> bad{
        {"50", "50"},
        {"109", "109"},
        {"6000001", "6000001"},
        {" abc ", "abc"},
        {"", ""},
        {"  ", ""},
        {"+", "+"},
        {"-5", "-5"},
        {"++9600", "++9600"},
        {"0x10", "0x10"},
        {"4294967296", "4294967296"},
        {"96 00", "96 00"},
        {"9600.0", "9600.0"},
    };
    for (const auto& [text, shown] : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_baud(text),
                  OrFailure<std::uint32_t>(Failure{"Invalid baud rate \"" + shown + "\" (110-6000000)"}));
    }
}

// One plus is accepted but any minus is refused, so "-0" fails here even though the JSON reader
// accepts it for signed fields.
TEST(ParseU32Text, ReadsWhatAUserTypes)
{
    EXPECT_EQ(parse_u32_text(" 250 "), 250u);
    EXPECT_EQ(parse_u32_text("+0"), 0u);
    EXPECT_EQ(parse_u32_text("4294967295"), 4294967295u);
    EXPECT_EQ(parse_u32_text("4294967296"), std::nullopt);
    EXPECT_EQ(parse_u32_text("-0"), std::nullopt);
    EXPECT_EQ(parse_u32_text("1e3"), std::nullopt);
}

// The row count is checked first, so when both texts are bad the row error is returned. Rows must
// be 1 to 2147483647 and the log size 0 to 2147483647. A blank log size means 0, and "-0" is
// accepted as 0 here, unlike in parse_u32_text.
TEST(CheckSettingsTexts, RowCountThenLogSize)
{
    using Result = OrFailure<SettingsDialogValues>;
    const Failure row_error{"Row Count must be a whole number of at least 1"};
    const Failure size_error{"Log Size must be a whole number of KB (0 = no limit)"};
    const std::vector<std::tuple<std::string, std::string, Result>> cases{
        {"1100", "0", SettingsDialogValues{1100, 0}},
        {" +20 ", "", SettingsDialogValues{20, 0}},
        {"1", " \u00a0", SettingsDialogValues{1, 0}},
        {"2147483647", "+2147483647", SettingsDialogValues{2147483647, 2147483647}},
        {"5", "-0", SettingsDialogValues{5, 0}},
        {"0", "", row_error},
        {"-3", "", row_error},
        {"", "", row_error},
        {"2147483648", "", row_error},
        {"1.5", "", row_error},
        {"abc", "-1", row_error},
        {"20", "-1", size_error},
        {"20", "1.5", size_error},
        {"20", "2147483648", size_error},
        {"20", "+-1", size_error},
    };
    for (const auto& [rows, size, expected] : cases) {
        SCOPED_TRACE(rows + " / " + size);
        EXPECT_EQ(check_settings_texts(rows, size), expected);
    }
}

} // namespace
} // namespace kelvo
