/*
 * Keeps one series' running extremes and a 128-bit sum with its count. add feeds all of them,
 * while reset_average clears only sum and count. The min and max therefore survive it, and each
 * text getter shows "-" for whatever is still empty.
 */
#include "core/scope/series_stats.hpp"

#include <algorithm>
#include <limits>

namespace kelvo {

void SeriesStats::add(std::int64_t value)
{
    if (!has_min_max_) {
        // The first value seeds both ends, because the zero defaults are not samples.
        min_ = max_ = value;
        has_min_max_ = true;
    } else {
        min_ = std::min(min_, value);
        max_ = std::max(max_, value);
    }
    sum_ += value;
    ++count_;
}

void SeriesStats::reset_average()
{
    sum_ = 0;
    count_ = 0;
}

bool SeriesStats::average(std::int64_t& out) const
{
    if (count_ == 0)
        return false;
    // The mean of 64-bit values is itself a 64-bit value; 128-bit division truncates toward
    // zero like the average is meant to.
    out = static_cast<std::int64_t>(sum_ / static_cast<Sum>(count_));
    // Example: -3 and -4 sum to -7 over 2, giving -3.
    return true;
}

std::string SeriesStats::min_text() const { return has_min_max_ ? std::to_string(min_) : std::string("-"); }

std::string SeriesStats::max_text() const { return has_min_max_ ? std::to_string(max_) : std::string("-"); }

std::string SeriesStats::avg_text() const
{
    std::int64_t avg = 0;
    return average(avg) ? std::to_string(avg) : std::string("-");
}

std::int32_t SeriesStats::count_i32() const
{
    // 3,000,000,000 samples report 2147483647.
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(count_, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())));
}

} // namespace kelvo
