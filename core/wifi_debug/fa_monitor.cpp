/*
 * Collects false-alarm samples from board lines and turns them into averages at each interval end.
 * fa_take_samples may run any number of times between ticks, and fa_interval_tick alone reads the
 * clock, drains both sample lists and updates the averages; start sets the interval and its first
 * mark.
 */
#include "core/wifi_debug/fa_monitor.hpp"

#include <algorithm>

#include "core/wifi_debug/fa_counter.hpp"

namespace kelvo {
namespace {

// True when there were samples; the sum wraps, as the board's counters are trusted to be small.
bool average_into(std::vector<std::uint64_t>& samples, std::optional<std::uint64_t>& average)
{
    if (samples.empty())
        return false;
    std::uint64_t sum = 0;
    for (std::uint64_t s : samples)
        sum += s;
    average = sum / samples.size();
    samples.clear();
    return true;
}

} // namespace

FaMonitor FaMonitor::start(std::uint64_t interval_ms, std::uint64_t now_ms)
{
    FaMonitor monitor;
    // An interval of 0 becomes 1, so a second tick in the same millisecond does not end another
    // interval.
    monitor.interval_ms = std::max<std::uint64_t>(interval_ms, 1);
    monitor.last_tick_ms = now_ms;
    return monitor;
}

void fa_take_samples(FaMonitor& monitor, std::string_view line)
{
    if (auto cck = value_after_key(line, cck_fa_key))
        monitor.cck_samples.push_back(*cck);
    if (auto ofdm = value_after_key(line, ofdm_fa_key))
        monitor.ofdm_samples.push_back(*ofdm);
}

bool fa_interval_tick(FaMonitor& monitor, std::uint64_t now_ms)
{
    // A clock that went back gives 0 elapsed and leaves last_tick_ms where it was.
    const std::uint64_t elapsed = now_ms >= monitor.last_tick_ms ? now_ms - monitor.last_tick_ms : 0;
    if (elapsed < monitor.interval_ms)
        return false;
    monitor.last_tick_ms = now_ms;
    // Both averages are taken before they are combined, so a short-circuiting || cannot leave the
    // OFDM samples undrained.
    const bool cck = average_into(monitor.cck_samples, monitor.cck_average);
    const bool ofdm = average_into(monitor.ofdm_samples, monitor.ofdm_average);
    return cck || ofdm;
}

} // namespace kelvo
