/*
 * Pins the chip tables from the outside: each chip's name, what channels 1 to 5 resolve to on it,
 * the prefixes of text channels, the order chips are shown in and the column a text channel gets.
 * A channel resolves through channel_descriptor, and the tests compare the result by kind and
 * name, so a change to any table row shows here as a differing string.
 */
#include "core/dispatch/chip_tables.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kelvo {
namespace {

// Turns a lookup into one comparable string: "-" for no descriptor, "dropped" for a dropped
// channel, otherwise the name and the kind.
std::string route(ChipId chip, std::uint8_t channel)
{
    const ChannelDescriptor* d = channel_descriptor(chip, channel);
    if (!d)
        return "-";
    switch (d->kind) {
    case ChannelKind::Text: return std::string(d->name) + " text";
    case ChannelKind::FramedCapture: return std::string(d->name) + " framed";
    case ChannelKind::RecordCapture: return std::string(d->name) + " record";
    case ChannelKind::Dropped: return "dropped";
    }
    // Reached only when kind holds a value outside the four cases above.
    return "?";
}

TEST(ChipTables, EffectiveRoutingOfEveryChip)
{
    struct Row {
        ChipId chip;
        const char* name;
        std::array<const char*, 5> channels;
    };
    // Chips 0 to 3 route alike; on every chip channel 3 is framed BT capture and channel 5 is
    // BT_FW record capture, while channel 4 varies, e.g. SDN framed on chip 6 and DSP text on
    // chips 9 and 10.
    const Row rows[] = {
        {0, "Generic", {"Core0 text", "Core1 text", "BT framed", "Core2 text", "BT_FW record"}},
        {1, "QZ9050B", {"Core0 text", "Core1 text", "BT framed", "Core2 text", "BT_FW record"}},
        {2, "QZ51XT", {"Core0 text", "Core1 text", "BT framed", "Core2 text", "BT_FW record"}},
        {3, "QZ55xR", {"Core0 text", "Core1 text", "BT framed", "Core2 text", "BT_FW record"}},
        {4, "QZ4410Nx", {"VN4 text", "VN0 text", "BT framed", "Core2 text", "BT_FW record"}},
        {5, "QZ4420V", {"VN4TZ text", "VN4NS text", "BT framed", "Core2 text", "BT_FW record"}},
        {6, "QZ4400W", {"VN4TZ text", "VN4NS text", "BT framed", "SDN framed", "BT_FW record"}},
        {7, "QZ4400Z", {"VN4 text", "VT4 text", "BT framed", "Core2 text", "BT_FW record"}},
        {8, "QZ3100A", {"VN4 text", "VT4 text", "BT framed", "Core2 text", "BT_FW record"}},
        {9, "QZ4460Y", {"VN4 text", "VT4 text", "BT framed", "DSP text", "BT_FW record"}},
        {10, "QZ5130U", {"VN4 text", "VT4 text", "BT framed", "DSP text", "BT_FW record"}},
        {11, "QZ6620P", {"VN4 text", "VN0 text", "BT framed", "CA32 text", "BT_FW record"}},
        {12, "QZ6680S", {"VN4NP text", "CA32 text", "BT framed", "VN0 text", "BT_FW record"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(chip_name(row.chip), row.name);
        for (std::uint8_t ch = 1; ch <= 5; ++ch)
            EXPECT_EQ(route(row.chip, ch), row.channels[ch - 1]) << "channel " << int(ch);
        // Channels 0, 6 and 7 have no descriptor on any chip.
        for (int ch : {0, 6, 7})
            EXPECT_EQ(channel_descriptor(row.chip, static_cast<std::uint8_t>(ch)), nullptr) << "channel " << ch;
    }
}

TEST(ChipTables, TextChannelsCarryTheirPrefix)
{
    EXPECT_EQ(channel_descriptor(0, 1)->prefix, "[Core0] ");
    EXPECT_EQ(channel_descriptor(12, 1)->prefix, "[VN4NP] ");
    EXPECT_EQ(channel_descriptor(4, 4)->prefix, "[Core2] ");
    // A capture channel carries an empty prefix: channel 3 on chip 0 is BT framed.
    EXPECT_EQ(channel_descriptor(0, 3)->prefix, "");
    // Every chip has a descriptor for each of channels 1 to 5 that names its own channel, and a
    // text channel's prefix is its name in brackets plus a space, e.g. "[Core0] ".
    for (ChipId chip = 0; chip < chip_count; ++chip)
        for (std::uint8_t ch = 1; ch <= 5; ++ch) {
            const ChannelDescriptor* d = channel_descriptor(chip, ch);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->channel, ch);
            if (d->kind == ChannelKind::Text) {
                EXPECT_EQ(d->prefix, "[" + std::string(d->name) + "] ");
            }
        }
}

TEST(ChipTables, DisplayOrderListsEveryChipOnce)
{
    // Display order differs from chip ids: position 1 holds id 4 and position 8 holds id 5, while
    // id 12 stays last.
    const char* expected[] = {"Generic", "QZ4410Nx", "QZ4400Z", "QZ4400W", "QZ3100A", "QZ4460Y", "QZ5130U",
                              "QZ6620P", "QZ4420V",  "QZ9050B", "QZ51XT",  "QZ55xR",  "QZ6680S"};
    for (std::size_t pos = 0; pos < chip_count; ++pos)
        EXPECT_EQ(chip_name(chip_display_order[pos]), expected[pos]) << "position " << pos;
    EXPECT_EQ(chip_display_order[1], 4);
    EXPECT_EQ(chip_display_order[8], 5);
    EXPECT_EQ(chip_display_order[12], 12);
}

TEST(ChipTables, CoreColumnCountsOnlyTheChipsOwnTextRows)
{
    struct Case {
        ChipId chip;
        std::uint8_t channel;
        std::optional<std::size_t> column;
    };
    // Columns number a chip's own text rows in channel order and skip captures: chip 0 gives
    // channels 1, 2 and 4 the columns 0, 1 and 2. Chip 4's channel 4 is Core2 by the fallback and
    // gets none, chip 12's channel 4 is its own VN0 row and gets 2, and chip 6's channel 4 is SDN
    // capture.
    const Case cases[] = {
        {0, 1, 0},
        {0, 2, 1},
        {0, 3, std::nullopt},
        {0, 4, 2},
        {0, 5, std::nullopt},
        {4, 1, 0},
        {4, 2, 1},
        {4, 4, std::nullopt}, // routed as Core2 through the fallback
        {12, 4, 2},
        {12, 2, 1},
        {6, 4, std::nullopt},
        {9, 4, 2},
        {0, 0, std::nullopt},
        {0, 7, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core_column(c.chip, c.channel), c.column) << "chip " << int(c.chip) << " channel " << int(c.channel);
    // Chips 1 to 3 route like chip 0 yet get no column on any channel, so none of their rows are
    // their own.
    for (ChipId chip = 1; chip <= 3; ++chip)
        for (std::uint8_t ch = 0; ch < 8; ++ch)
            EXPECT_EQ(core_column(chip, ch), std::nullopt);
}

} // namespace
} // namespace kelvo
