#pragma once
// The samples of one scope series that can still be plotted: those within one window length
// of the newest. Trimmed on every sample, so memory follows the window, not the run.

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace kelvo {

struct ScopeSamplePoint {
    double position = 0; // receive time in ms, or the X value
    std::int64_t value = 0;
};

class SampleWindow {
public:
    // `span` is the window length in axis units (ms, or X units).
    explicit SampleWindow(double span) : span_(span) {}

    // Appends a sample. When the axis went back by more than a window (a board that
    // restarted its counter, a clock step), everything older is dropped first, so the plot
    // starts over instead of spanning the jump; then samples older than one window before
    // this one go.
    void add(double position, std::int64_t value);

    const std::deque<ScopeSamplePoint>& samples() const { return samples_; }
    double span() const { return span_; }

private:
    double span_;
    std::deque<ScopeSamplePoint> samples_;
};

// The smallest and largest value of the samples at positions left <= p <= left + span, or
// none when no sample lies there.
std::optional<std::pair<std::int64_t, std::int64_t>> window_min_max(const std::deque<ScopeSamplePoint>& samples,
                                                                    double left, double span);

} // namespace kelvo
