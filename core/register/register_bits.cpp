/*
 * Converts between a value and its 32 cells by one rule: cell j is bit 31 - j.
 */
#include "core/register/register_bits.hpp"

#include <algorithm>

namespace kelvo {

RegisterBits register_bits(std::uint32_t value)
{
    RegisterBits bits{};
    for (std::size_t j = 0; j < bits.size(); ++j)
        bits[j] = ((value >> (31 - j)) & 1U) != 0;
    return bits;
}

std::uint32_t register_value_from_bits(std::span<const bool> cells)
{
    std::uint32_t value = 0;
    const std::size_t n = std::min<std::size_t>(cells.size(), 32);
    for (std::size_t j = 0; j < n; ++j)
        if (cells[j])
            value |= 1U << (31 - j);
    return value;
}

std::uint32_t flip_register_bit(std::uint32_t value, int cell)
{
    // Clamping keeps the shift below 32; cell 40 flips bit 0.
    const int clamped = std::clamp(cell, 0, 31);
    return value ^ (1U << (31 - clamped));
}

} // namespace kelvo
