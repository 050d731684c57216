/*
 * Turns a chip id into its fuse-map size and builds the grid's row labels and two-digit cell
 * texts.
 */
#include "core/efuse/efuse_layout.hpp"

#include "core/register/hex_text.hpp"

namespace kelvo {

std::size_t efuse_map_size(ChipId chip)
{
    if (chip == 2)
        return 512;
    if (chip >= 3 && chip <= 11)
        return 1024;
    return 0;
}

std::vector<std::string> efuse_row_labels(std::size_t map_size)
{
    std::vector<std::string> labels;
    // Rounds up, so 512 bytes give 32 labels.
    labels.reserve((map_size + efuse_row_bytes - 1) / efuse_row_bytes);
    for (std::size_t offset = 0; offset < map_size; offset += efuse_row_bytes) {
        std::string digits = hex_lower(offset);
        // hex_lower gives lower case, which is raised here: 0x3F0 becomes "3f0" and then "0x3F0".
        for (char& c : digits)
            if (c >= 'a' && c <= 'f')
                c = static_cast<char>(c - 'a' + 'A');
        labels.push_back("0x" + digits);
    }
    return labels;
}

std::string efuse_cell_text(std::optional<std::uint8_t> byte)
{
    if (!byte)
        return {};
    static constexpr char digits[] = "0123456789ABCDEF";
    // The high nibble comes first, so 0x0A gives "0A".
    return {digits[*byte >> 4], digits[*byte & 0xF]};
}

} // namespace kelvo
