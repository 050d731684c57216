#pragma once
// A fuse program being written: command lines sent one at a time, each acknowledged by the
// board, then the whole map read back and compared with what was meant to be written.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvo {

struct EfuseChunk {
    std::optional<std::string> line; // none: nothing to write in this range
    std::size_t offset = 0;          // map offset the chunk writes
};

namespace efuse_state {
// Until `until_ms`, then the next chunk with a line goes out.
struct Waiting {
    std::uint64_t until_ms = 0;
};
// The reply to chunk `index` is awaited; it counts only once the worker echoed `echo_id`.
struct Awaiting {
    std::size_t index = 0;
    std::uint64_t echo_id = 0;
    bool echo_seen = false;
    std::uint64_t sent_ms = 0;
};
struct Finished {};
} // namespace efuse_state

using EfuseProgramState = std::variant<efuse_state::Waiting, efuse_state::Awaiting, efuse_state::Finished>;

struct EfuseProgram {
    std::vector<EfuseChunk> chunks;
    std::vector<std::uint8_t> wanted; // the map as it should read back
    std::size_t chunk_size = 16;
    std::size_t next_chunk = 0;
    EfuseProgramState state = efuse_state::Waiting{0};
    std::size_t acknowledged = 0;
    std::optional<std::size_t> last_acknowledged_offset;

    // Chunks that carry a command line.
    std::size_t command_count() const;
};

// "{} chunk(s) written, last at 0x{:03x}", or "nothing written" before the first
// acknowledgement.
std::string efuse_program_summary(const EfuseProgram& program);

// Whether the read-back differs from the wanted bytes in the chunk's range (offset to
// offset + chunk size, cut at the end of the wanted map), or the range reaches past the
// read-back. Never for a chunk without a command line.
bool efuse_range_differs(const std::vector<std::uint8_t>& read_back, const EfuseChunk& chunk,
                         const std::vector<std::uint8_t>& wanted, std::size_t chunk_size);

} // namespace kelvo
