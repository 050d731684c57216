/*
 * Holds the constant five-row channel tables of the thirteen chips, indexed by chip id, with rows
 * for channels 1 to 5. channel_descriptor looks in a chip's own table and falls back to the
 * Generic row when the chip's row is Dropped. core_column counts only the chip's own Text rows.
 * chip_name and chip_channel_table index with at(), so an id of 13 or more throws
 * std::out_of_range.
 */
#include "core/dispatch/chip_tables.hpp"

namespace kelvo {
namespace {

using Table = std::array<ChannelDescriptor, 5>;

// These builders fill name, channel, kind and prefix in that order. Only Text rows get a prefix,
// and none() rows have an empty name.
constexpr ChannelDescriptor text(std::string_view name, std::string_view prefix, std::uint8_t ch)
{
    return {name, ch, ChannelKind::Text, prefix};
}
constexpr ChannelDescriptor framed(std::string_view name, std::uint8_t ch)
{
    return {name, ch, ChannelKind::FramedCapture, {}};
}
constexpr ChannelDescriptor record(std::string_view name, std::uint8_t ch)
{
    return {name, ch, ChannelKind::RecordCapture, {}};
}
constexpr ChannelDescriptor none(std::uint8_t ch) { return {{}, ch, ChannelKind::Dropped, {}}; }

// Generic is the fallback source for every other chip and has a row for each of channels 1 to 5.
constexpr Table generic{text("Core0", "[Core0] ", 1), text("Core1", "[Core1] ", 2), framed("BT", 3),
                        text("Core2", "[Core2] ", 4), record("BT_FW", 5)};
// All rows are Dropped, so chips 1 to 3 take every channel from Generic.
constexpr Table unlisted{none(1), none(2), none(3), none(4), none(5)};
constexpr Table chip4{text("VN4", "[VN4] ", 1), text("VN0", "[VN0] ", 2), framed("BT", 3), none(4), record("BT_FW", 5)};
constexpr Table chip5{text("VN4TZ", "[VN4TZ] ", 1), text("VN4NS", "[VN4NS] ", 2), framed("BT", 3), none(4),
                      record("BT_FW", 5)};
constexpr Table chip6{text("VN4TZ", "[VN4TZ] ", 1), text("VN4NS", "[VN4NS] ", 2), framed("BT", 3), framed("SDN", 4),
                      none(5)};
constexpr Table chips7_8{text("VN4", "[VN4] ", 1), text("VT4", "[VT4] ", 2), framed("BT", 3), none(4),
                         record("BT_FW", 5)};
constexpr Table chips9_10{text("VN4", "[VN4] ", 1), text("VT4", "[VT4] ", 2), framed("BT", 3), text("DSP", "[DSP] ", 4),
                          record("BT_FW", 5)};
constexpr Table chip11{text("VN4", "[VN4] ", 1), text("VN0", "[VN0] ", 2), framed("BT", 3), text("CA32", "[CA32] ", 4),
                       record("BT_FW", 5)};
constexpr Table chip12{text("VN4NP", "[VN4NP] ", 1), text("CA32", "[CA32] ", 2), framed("BT", 3),
                       text("VN0", "[VN0] ", 4), record("BT_FW", 5)};

// The order follows chip ids 0 to 12. Chips 7 and 8 share a table, and so do chips 9 and 10.
constexpr std::array<const Table*, chip_count> tables{&generic,   &unlisted, &unlisted, &unlisted, &chip4,
                                                      &chip5,     &chip6,    &chips7_8, &chips7_8, &chips9_10,
                                                      &chips9_10, &chip11,   &chip12};

constexpr std::array<std::string_view, chip_count> names{"Generic", "QZ9050B", "QZ51XT",  "QZ55xR",  "QZ4410Nx",
                                                         "QZ4420V", "QZ4400W", "QZ4400Z", "QZ3100A", "QZ4460Y",
                                                         "QZ5130U", "QZ6620P", "QZ6680S"};

// Searches all five rows and gives null for a channel with no row, e.g. 0, 6 or 7.
const ChannelDescriptor* own_row(const Table& table, std::uint8_t channel)
{
    for (const auto& row : table)
        if (row.channel == channel)
            return &row;
    return nullptr;
}

} // namespace

std::string_view chip_name(ChipId chip) { return names.at(chip); }

const std::array<ChannelDescriptor, 5>& chip_channel_table(ChipId chip) { return *tables.at(chip); }

const ChannelDescriptor* channel_descriptor(ChipId chip, std::uint8_t channel)
{
    const ChannelDescriptor* own = own_row(chip_channel_table(chip), channel);
    if (own && own->kind != ChannelKind::Dropped)
        return own;
    if (chip == 0)
        return own;
    // For example, chip 4 channel 4 is Dropped, so Generic's "[Core2] " Text row governs it, and
    // chip 6 channel 5 becomes the BT_FW record capture.
    const ChannelDescriptor* fallback = own_row(generic, channel);
    // Generic has a row for every channel from 1 to 5, so the own row is returned only for
    // channels outside that range.
    return fallback ? fallback : own;
}

std::optional<std::size_t> core_column(ChipId chip, std::uint8_t channel)
{
    std::size_t seen = 0;
    // For example, on chip 12 channels 1, 2 and 4 give columns 0, 1 and 2, while channel 3
    // (framed) gives none.
    for (const auto& row : chip_channel_table(chip)) {
        if (row.kind != ChannelKind::Text)
            continue;
        if (row.channel == channel)
            return seen;
        ++seen;
    }
    return std::nullopt;
}

} // namespace kelvo
