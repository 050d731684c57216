/*
 * Counts a program's command chunks, words its progress summary, and checks one chunk's range of
 * the read-back against the wanted bytes.
 */
#include "core/efuse/efuse_program.hpp"

#include <algorithm>

#include "core/register/hex_text.hpp"

namespace kelvo {

std::size_t EfuseProgram::command_count() const
{
    return static_cast<std::size_t>(
        std::count_if(chunks.begin(), chunks.end(), [](const EfuseChunk& c) { return c.line.has_value(); }));
}

std::string efuse_program_summary(const EfuseProgram& program)
{
    if (!program.last_acknowledged_offset)
        return "nothing written";
    return std::to_string(program.acknowledged) + " chunk(s) written, last at 0x" +
           hex_lower(*program.last_acknowledged_offset, 3);
}

bool efuse_range_differs(const std::vector<std::uint8_t>& read_back, const EfuseChunk& chunk,
                         const std::vector<std::uint8_t>& wanted, std::size_t chunk_size)
{
    if (!chunk.line)
        return false;
    // A chunk that starts past the wanted map has nothing to compare.
    if (chunk.offset >= wanted.size())
        return false;
    const std::size_t begin = chunk.offset;
    // The range is cut at the end of wanted. With chunk_size 16 and 40 wanted bytes, a chunk at 32
    // compares 32 to 40, and a chunk at 48 returned false above.
    const std::size_t end = begin + std::min(chunk_size, wanted.size() - begin);
    // A read-back too short to cover the range counts as differing.
    if (end > read_back.size())
        return true;
    return !std::equal(wanted.begin() + static_cast<std::ptrdiff_t>(begin),
                       wanted.begin() + static_cast<std::ptrdiff_t>(end),
                       read_back.begin() + static_cast<std::ptrdiff_t>(begin));
}

} // namespace kelvo
