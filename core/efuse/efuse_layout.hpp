#pragma once
// The fuse map of each chip as the eFuse grid shows it: rows of 16 bytes, labelled by the
// offset of their first byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/dispatch/chip_tables.hpp"

namespace kelvo {

inline constexpr std::size_t efuse_row_bytes = 16;

// Bytes in the chip's fuse map: 512 for chip 2, 1024 for chips 3 to 11, 0 (no map) else.
std::size_t efuse_map_size(ChipId chip);

// "0x0", "0x10", ... "0x3F0": one label per 16 bytes, upper-case hex without leading zeros.
std::vector<std::string> efuse_row_labels(std::size_t map_size);

// The grid's text of one fuse byte: two upper-case hex digits ("0A"), empty while unknown.
std::string efuse_cell_text(std::optional<std::uint8_t> byte);

} // namespace kelvo
