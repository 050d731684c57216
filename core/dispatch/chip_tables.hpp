#pragma once
// The thirteen chip models of the board family and how each one splits the serial
// stream into channels. Pure lookups over constant data, shared by the worker (routing,
// line prefixes) and the controller (chip list, tag filter).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvo {

using ChipId = std::uint8_t;

inline constexpr std::size_t chip_count = 13;

enum class ChannelKind : std::uint8_t {
    Dropped = 0,       // no channel: its bytes are discarded
    Text = 1,          // a core's console, cut into lines behind the name prefix
    FramedCapture = 2, // raw frames written to a ".bin" capture file
    RecordCapture = 3, // records written to a ".log" capture file
};

struct ChannelDescriptor {
    std::string_view name; // empty in rows of kind Dropped
    std::uint8_t channel;  // 1 to 5
    ChannelKind kind;
    // The line prefix "[name] " for Text rows, empty otherwise. Kept beside the row so that
    // every line can point at it instead of building a copy.
    std::string_view prefix;
};

// Position in the window's chip list -> chip id.
inline constexpr std::array<ChipId, chip_count> chip_display_order{0, 4, 7, 6, 8, 9, 10, 11, 5, 1, 2, 3, 12};

// The chip shown at a list position; Generic (0) for a position outside the list.
constexpr ChipId chip_at_display_position(int position)
{
    return position >= 0 && position < static_cast<int>(chip_count)
               ? chip_display_order[static_cast<std::size_t>(position)]
               : ChipId{0};
}

// Display name of a chip id 0..12.
std::string_view chip_name(ChipId chip);

// The descriptor that governs a channel on a chip: the chip's own row unless it is of kind
// Dropped, in which case the Generic chip's row for that channel. Null for channels without
// a row (0, 6, 7). Points at constant data.
const ChannelDescriptor* channel_descriptor(ChipId chip, std::uint8_t channel);

// Position of the channel among the chip's own Text rows (no Generic fallback), for the tag
// filter's check boxes; none when the chip has no Text row of its own for the channel.
std::optional<std::size_t> core_column(ChipId chip, std::uint8_t channel);

// The chip's own five rows, channels 1..5 in order (no fallback).
const std::array<ChannelDescriptor, 5>& chip_channel_table(ChipId chip);

} // namespace kelvo
