#pragma once
// Up to 64 literal patterns looked for together: one pass over a line tells which is the
// first in list order that occurs in it, and where it first occurs. The scope asks this of
// every line for every series; a search per pattern read each line up to six times.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class PatternSet {
public:
    static constexpr std::size_t max_patterns = 64;

    // Patterns past the 64th are never found. An empty pattern occurs at 0 of every line.
    explicit PatternSet(const std::vector<std::string>& patterns);

    struct Found {
        std::size_t index;    // into the patterns given
        std::size_t position; // of its first occurrence
    };
    // The pattern of lowest index that occurs in `text`, or none. Same answer as trying each
    // pattern with find() in turn, the first one found winning.
    std::optional<Found> first_of(std::string_view text) const;

private:
    std::vector<std::string> patterns_;
    std::array<std::uint64_t, 256> by_first_{}; // patterns starting with each byte
    std::uint64_t empty_ = 0;                   // patterns that are empty
    std::uint64_t all_ = 0;
    // In a set of at most 16 patterns, each pattern's first and second byte repeated 16
    // times, so that the block search compares sixteen places with one load each; a
    // one-byte pattern (marked in `one_byte_`) has its first byte in both.
    struct alignas(16) Splat {
        std::array<std::uint8_t, 16> first;
        std::array<std::uint8_t, 16> second;
    };
    std::vector<Splat> splats_;
    std::uint64_t one_byte_ = 0;
};

} // namespace kelvo
