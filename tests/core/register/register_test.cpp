/*
 * Tests the register helpers: parsing and formatting hex text, the register types offered per
 * chip, the exact command texts, matching reply lines, converting a 32-bit value to and from a row
 * of bit cells, and the timeout of a pending read. A read is sent as register_read_command text
 * with a PendingRegisterRead started beside it. Each incoming line then goes through
 * match_register_reply until one matches or the deadline passes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/register/hex_text.hpp"
#include "core/register/pending_register_read.hpp"
#include "core/register/register_bits.hpp"
#include "core/register/register_commands.hpp"
#include "core/register/register_reply.hpp"
#include "core/register/register_type.hpp"

namespace kelvo {
namespace {

using T = RegisterType;

TEST(IsHexText, AcceptsOneToEightDigitsWithOptionalPrefix)
{
    struct Case {
        const char* in;
        std::optional<std::uint32_t> out;
    };
    // Surrounding white space is trimmed and an optional 0x or 0X prefix is taken. After that, one
    // to eight hex digits of either case must remain with nothing else, so nine digits, a sign,
    // inner blanks or a doubled prefix give no value.
    const Case cases[] = {
        {" 0x1F ", 31},
        {"0X1f", 31},
        {"ff", 255},
        {"FFFFFFFF", 0xFFFFFFFFU},
        {"0x00000000", 0},
        {"\t40000000\n", 0x40000000},
        {"\xC2\xA0"
         "1",
         1}, // a no-break space around the digits is white space too
        {"0x", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"123456789", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {"12G", std::nullopt},
        {"0x 12", std::nullopt},
        {"1 2", std::nullopt},
        {"0x0x1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_hex_text(c.in), c.out) << '"' << c.in << '"';
}

TEST(HexText, Formats)
{
    // hex_lower pads with zeros up to the width but never cuts digits, so 0x1234 at width 3 keeps
    // all four.
    EXPECT_EQ(hex_lower(0), "0");
    EXPECT_EQ(hex_lower(0x1f), "1f");
    EXPECT_EQ(hex_lower(0x40, 8), "00000040");
    EXPECT_EQ(hex_lower(0x1234, 3), "1234");
    EXPECT_EQ(hex_upper8(0x1f), "0000001F");
    EXPECT_EQ(hex_upper8(0xABCDEF01U), "ABCDEF01");
}

TEST(RegisterTypes, SystemOnlyOnChipsTwoToEleven)
{
    const std::vector<T> wifi{T::WifiMac, T::WifiBb, T::WifiRf};
    const std::vector<T> all{T::System, T::WifiMac, T::WifiBb, T::WifiRf};
    // Chips outside 2 to 11, such as 0, 1 and 12, get no System row.
    for (ChipId chip : {ChipId{0}, ChipId{1}, ChipId{12}})
        EXPECT_EQ(register_types_for_chip(chip), wifi) << int(chip);
    for (ChipId chip = 2; chip <= 11; ++chip)
        EXPECT_EQ(register_types_for_chip(chip), all) << int(chip);
    EXPECT_EQ(register_type_name(T::System), "System");
    EXPECT_EQ(register_type_name(T::WifiMac), "WiFi MAC");
    EXPECT_EQ(register_type_name(T::WifiBb), "WiFi BB");
    EXPECT_EQ(register_type_name(T::WifiRf), "WiFi RF");
    EXPECT_EQ(register_address_label(T::System), "Address:");
    EXPECT_EQ(register_address_label(T::WifiRf), "Offset:");
}

TEST(RegisterTypes, ChosenRowIsClampedBelowAndMacPastTheEnd)
{
    const auto types = register_types_for_chip(4);
    // An index below zero clamps to the first row, while the index equal to the list size falls
    // back to WifiMac instead of the last row.
    EXPECT_EQ(chosen_register_type(types, -3), T::System);
    EXPECT_EQ(chosen_register_type(types, 0), T::System);
    EXPECT_EQ(chosen_register_type(types, 3), T::WifiRf);
    EXPECT_EQ(chosen_register_type(types, 4), T::WifiMac);
    // On a WiFi-only chip row 2 is WifiRf, so rows count within the chip's own list.
    EXPECT_EQ(chosen_register_type(register_types_for_chip(0), 2), T::WifiRf);
}

TEST(RegisterCommands, ExactTexts)
{
    EXPECT_EQ(register_read_command(T::System, 0x40000000), "DW 40000000");
    // System reads pad the address to eight digits; System writes use unpadded lowercase, as in
    // "EW 40 1f".
    EXPECT_EQ(register_read_command(T::System, 0x40), "DW 00000040");
    EXPECT_EQ(register_read_command(T::WifiMac, 0x40), "AT+WLDBG=rmac 0x40");
    EXPECT_EQ(register_read_command(T::WifiBb, 0), "AT+WLDBG=rbb 0x0");
    // RF commands carry a fixed 00000000 field before the lowercase, unpadded offset.
    EXPECT_EQ(register_read_command(T::WifiRf, 5), "AT+WLDBG=rrf 00000000 0x5");
    EXPECT_EQ(register_write_command(T::System, 0x40000000, 1), "EW 40000000 1");
    EXPECT_EQ(register_write_command(T::System, 0x40, 0x1f), "EW 40 1f");
    EXPECT_EQ(register_write_command(T::WifiMac, 0x40, 0x1f), "AT+WLDBG=wmac 0x40 0x1f");
    EXPECT_EQ(register_write_command(T::WifiBb, 0x40, 0x1f), "AT+WLDBG=wbb 0x40 0x1f");
    EXPECT_EQ(register_write_command(T::WifiRf, 0xABC, 0xFFFFFFFFU), "AT+WLDBG=wrf 00000000 0xabc 0xffffffff");
    // System has no dump command, so the result is empty.
    EXPECT_EQ(register_dump_command(T::System), std::nullopt);
    EXPECT_EQ(register_dump_command(T::WifiMac), "AT+WLDBG=dmac");
    EXPECT_EQ(register_dump_command(T::WifiBb), "AT+WLDBG=dbb");
    EXPECT_EQ(register_dump_command(T::WifiRf), "AT+WLDBG=drf");
}

TEST(RegisterReply, MatchesEachTypesPattern)
{
    struct Case {
        T type;
        std::uint32_t address;
        std::string line;
        std::optional<std::optional<std::uint32_t>> out; // none: no match; inner none: malformed
    };
    using V = std::optional<std::uint32_t>;
    // System replies accept "[address]" in either case, or an uppercase eight-digit address
    // followed directly by a colon. WiFi replies need the register name in any case with the
    // address as unpadded hex, so "0x0040" fails, and RF also needs a space after the comma. Once
    // the pattern matches, a value that is not one to eight hex digits gives a match with no value
    // rather than no match.
    const Case cases[] = {
        {T::System, 0x40000000, "[Core0] [40000000] 0xABCD", V{0xABCD}},
        {T::System, 0x40000000, "40000000: 0000abcd", V{0xABCD}},
        {T::System, 0x4000ABCD, "[4000abcd] 1", V{1}},
        {T::System, 0x4000ABCD, "[4000ABCD] 1", V{1}},
        {T::System, 0x4000ABCD, "4000ABCD: 1", V{1}},
        {T::System, 0x4000ABCD, "4000abcd: 1", std::nullopt},
        {T::System, 0x4000ABCD, "4000ABCD :1", std::nullopt},
        {T::System, 0x40, "[00000040]\t0X12", V{0x12}},
        {T::WifiMac, 0x40, "MAC_REG(0x40)= 12", V{0x12}},
        {T::WifiMac, 0x40, "[Core1] mac_reg(0x40)=0xdeadBEEF tail", V{0xDEADBEEF}},
        {T::WifiMac, 0x40, "mac_reg(0x0040)=12", std::nullopt},
        {T::WifiMac, 0x40, "bb_reg(0x40)=12", std::nullopt},
        {T::WifiMac, 0x40, "mac_reg(0x40)= 123456789", V{}},
        {T::WifiMac, 0x40, "mac_reg(0x40)= zz", V{}},
        {T::WifiMac, 0x40, "mac_reg(0x40)=", V{}},
        {T::WifiMac, 0x40, "mac_reg(0x40)= 0x", V{}},
        {T::WifiBb, 0xA0, "BB_REG(0xA0)=7", V{7}},
        {T::WifiRf, 0x5, "rf_reg(0x00, 0x5)= 0x1", V{1}},
        {T::WifiRf, 0x5, "rf_reg(0x00,0x5)= 0x1", std::nullopt},
        // The first occurrence counts, even when a later one would parse.
        {T::WifiMac, 0x1, "mac_reg(0x1)=? mac_reg(0x1)=5", V{}},
    };
    for (const Case& c : cases) {
        const auto reply = match_register_reply(c.type, c.address, c.line);
        ASSERT_EQ(reply.has_value(), c.out.has_value()) << c.line;
        if (reply) {
            EXPECT_EQ(reply->value, *c.out) << c.line;
        }
    }
}

TEST(RegisterReply, MalformedTextQuotesTheTrimmedLine)
{
    // White space at both ends, the CR included, is trimmed before the line is quoted.
    EXPECT_EQ(malformed_reply_text("  mac_reg(0x40)= zz \r"),
              "Failed to read register: malformed reply: mac_reg(0x40)= zz");
}

TEST(RegisterBits, ElementZeroIsBit31)
{
    // 0x80000001 sets bits 31 and 0, which land in cells 0 and 31.
    const RegisterBits bits = register_bits(0x80000001U);
    EXPECT_TRUE(bits[0]);
    EXPECT_TRUE(bits[31]);
    for (std::size_t j = 1; j < 31; ++j)
        EXPECT_FALSE(bits[j]) << j;
    for (std::uint32_t v : {0U, 1U, 0xFFU, 0x12345678U, 0xFFFFFFFFU})
        EXPECT_EQ(register_value_from_bits(register_bits(v)), v);
    // Only the first 32 cells count; missing cells count as clear.
    const bool two[] = {true, true};
    // Two set cells fill bits 31 and 30: 0x80000000 + 0x40000000 = 0xC0000000.
    EXPECT_EQ(register_value_from_bits(two), 0xC0000000U);
    std::array<bool, 40> long_list{};
    long_list.fill(true);
    EXPECT_EQ(register_value_from_bits(long_list), 0xFFFFFFFFU);
    EXPECT_EQ(register_value_from_bits({}), 0U);
}

TEST(RegisterBits, FlipClampsTheCell)
{
    // The cell index is clamped to 0..31, so -5 acts as cell 0 (bit 31) and 99 as cell 31 (bit 0).
    EXPECT_EQ(flip_register_bit(0, 0), 0x80000000U);
    EXPECT_EQ(flip_register_bit(0, 31), 1U);
    EXPECT_EQ(flip_register_bit(0, -5), 0x80000000U);
    EXPECT_EQ(flip_register_bit(0, 99), 1U);
    // Cell 24 is bit 31 - 24 = 7, so flipping it in 0xFF leaves 0x7F.
    EXPECT_EQ(flip_register_bit(0xFF, 24), 0x7FU);
}

TEST(PendingRegisterRead, DeadlineAndTimeOutText)
{
    const auto read = PendingRegisterRead::start(T::WifiMac, 0x40, 1000);
    // The deadline is the start time plus 2000 ms: 1000 + 2000 = 3000.
    EXPECT_EQ(read.deadline_ms, 3000U);
    EXPECT_FALSE(read.expired(2999));
    // A read expires once now reaches the deadline, not only after it.
    EXPECT_TRUE(read.expired(3000));
    EXPECT_EQ(read.timeout_text(), "No reply to WiFi MAC read of 0x40 within 2 s");
    EXPECT_EQ(PendingRegisterRead::start(T::System, 0xABC, 0).timeout_text(),
              "No reply to System read of 0xabc within 2 s");
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    // The sum stops at the largest uint64 value instead of wrapping round.
    EXPECT_EQ(PendingRegisterRead::start(T::WifiRf, 1, max - 5).deadline_ms, max);
}

} // namespace
} // namespace kelvo
