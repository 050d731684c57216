#pragma once
// A register value as the 32 cells of the bit view: cell 0 is bit 31 (the most significant,
// shown first), cell 31 is bit 0.

#include <array>
#include <cstdint>
#include <span>

namespace kelvo {

using RegisterBits = std::array<bool, 32>;

RegisterBits register_bits(std::uint32_t value);

// The value the cells show: cell j set means bit (31 - j) set. Only the first 32 cells
// count; missing cells count as clear.
std::uint32_t register_value_from_bits(std::span<const bool> cells);

// The value with the bit of cell `cell` flipped; cells below 0 act as 0, above 31 as 31.
std::uint32_t flip_register_bit(std::uint32_t value, int cell);

} // namespace kelvo
