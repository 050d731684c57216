#pragma once
// The false-alarm monitor while DBG runs: counter samples taken from the board's lines and
// averaged once per interval.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvo {

struct FaMonitor {
    std::optional<std::uint64_t> cck_average;
    std::optional<std::uint64_t> ofdm_average;
    std::vector<std::uint64_t> cck_samples;
    std::vector<std::uint64_t> ofdm_samples;
    std::uint64_t interval_ms = 1; // at least 1
    std::uint64_t last_tick_ms = 0;

    // A monitor with no averages and no samples whose first interval starts now.
    static FaMonitor start(std::uint64_t interval_ms, std::uint64_t now_ms);
};

// Takes the values after "CCK_FA" and after "OFDM_FA" from one line; a line may feed both.
void fa_take_samples(FaMonitor& monitor, std::string_view line);

// Ends the interval when `interval_ms` has passed since the last end (a clock that went back
// counts as no time passed): each counter with samples gets their average (sum wrapping at
// 2^64, rounded down) and its samples are dropped; a counter without samples keeps its
// average. True when an interval ended and at least one counter had samples, so the shown
// texts change only then.
bool fa_interval_tick(FaMonitor& monitor, std::uint64_t now_ms);

} // namespace kelvo
