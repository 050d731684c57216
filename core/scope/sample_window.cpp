#include "core/scope/sample_window.hpp"

#include <algorithm>

namespace kelvo {

void SampleWindow::add(double position, std::int64_t value)
{
    if (!samples_.empty() && position < samples_.back().position - span_)
        samples_.clear();
    samples_.push_back({position, value});
    while (samples_.size() > 1 && samples_.front().position < position - span_)
        samples_.pop_front();
}

std::optional<std::pair<std::int64_t, std::int64_t>> window_min_max(const std::deque<ScopeSamplePoint>& samples,
                                                                    double left, double span)
{
    const double right = left + span;
    std::optional<std::pair<std::int64_t, std::int64_t>> out;
    for (const ScopeSamplePoint& s : samples) {
        if (s.position < left || s.position > right)
            continue;
        if (!out)
            out.emplace(s.value, s.value);
        else {
            out->first = std::min(out->first, s.value);
            out->second = std::max(out->second, s.value);
        }
    }
    return out;
}

} // namespace kelvo
