#pragma once
// Deadlines on the millisecond tick count that the controller hands to the core.

#include <cstdint>
#include <limits>

namespace kelvo {

// The tick `delay_ms` after `now_ms`, held at the largest tick: a huge delay waits "forever"
// instead of wrapping round to a time already past.
constexpr std::uint64_t deadline_after(std::uint64_t now_ms, std::uint64_t delay_ms)
{
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    return delay_ms > max - now_ms ? max : now_ms + delay_ms;
}

} // namespace kelvo
