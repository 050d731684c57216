/*
 * Checks that bytes are well-formed UTF-8, stepping over ASCII singly and over longer sequences by
 * utf8_sequence's length.
 */
#include "core/text/utf8_bytes.hpp"

namespace kelvo {

bool is_valid_utf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint8_t* const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        std::size_t bad = 0;
        const std::size_t length = utf8_sequence(p, end, &bad);
        // A zero length refuses the whole text.
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

} // namespace kelvo
