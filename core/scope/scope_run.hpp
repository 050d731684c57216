#pragma once
// One run of the scope, from RUN to STOP: the series with their samples and statistics, the
// optional X axis, and the two steps the poll loop drives: taking lines (every tick) and
// building what the window shows (every tenth tick).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scope/pattern_set.hpp"
#include "core/scope/sample_window.hpp"
#include "core/scope/scope_series_view.hpp"
#include "core/scope/scope_setup.hpp"
#include "core/scope/series_stats.hpp"

namespace kelvo {

// A value one line gave to one series.
struct ScopeSample {
    std::size_t series = 0;
    std::int64_t value = 0;
    double time_ms = 0; // the line's receive time
    std::int64_t x = 0; // the X value it was placed at (X pattern only)
};

struct ScopeRefresh {
    ScopeWindowEdges window;
    std::vector<ScopeSeriesView> series;
    std::array<std::string, 5> time_labels;
};

class ScopeRun {
public:
    struct Series {
        std::string pattern;
        SeriesStats stats;
        SampleWindow samples;
    };

    explicit ScopeRun(const ScopeSetup& setup);

    // Samples one line: the first series whose pattern occurs anywhere in it takes the number
    // after that pattern; nothing else is tried. Placed at the receive time, or with an X
    // pattern at the last X value seen (a line before any X value is skipped). None when the
    // line gave no sample.
    std::optional<ScopeSample> take_line(double time_ms, std::string_view text);

    // RESET AVG: clears every series' sum and count, keeps its extremes and samples.
    void reset_average();

    // The window and every series' record, drawn across `columns` pixel columns.
    // `now_epoch_ms` places the window while no sample has been taken yet.
    // Brings the series' slices up to date (SampleWindow::slices).
    ScopeRefresh refresh(double now_epoch_ms, std::size_t columns);

    const std::vector<Series>& series() const { return series_; }
    const std::optional<std::string>& x_pattern() const { return x_pattern_; }

private:
    std::vector<Series> series_;
    PatternSet patterns_; // the series' patterns, in their order
    std::optional<std::string> x_pattern_;
    double span_;
    std::optional<std::int64_t> last_x_;
    std::optional<double> t0_; // first position, or with an X pattern the smallest one
    double latest_ = 0;        // largest time seen, or with an X pattern the latest X used
};

} // namespace kelvo
