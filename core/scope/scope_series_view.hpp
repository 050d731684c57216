#pragma once
// One series as the scope page shows it, built from the series' samples and statistics on
// every view refresh: the statistics texts, the curve as path commands in a 1000 x 1000 box
// and at most 250 points in the unit square for the sample dots.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/scope/sample_window.hpp"
#include "core/scope/series_stats.hpp"

namespace kelvo {

inline constexpr std::size_t scope_max_points = 250;

struct ScopePoint {
    float x = 0; // 0 at the window's start, 1 at its end
    float y = 0; // 0.04 for the window's largest value, 0.96 for its smallest, 0.5 when flat
    friend bool operator==(const ScopePoint&, const ScopePoint&) = default;
};

struct ScopeSeriesView {
    std::string avg_text;
    std::string path_commands;
    std::string max_text;
    std::string min_text;
    std::string pattern;
    std::string end_time_text;
    std::string start_time_text;
    std::string window_min_text;
    std::string window_max_text;
    std::vector<ScopePoint> points;
    std::int32_t sample_count = 0;
    friend bool operator==(const ScopeSeriesView&, const ScopeSeriesView&) = default;
};

// The plotted window, shared by every series of one refresh.
struct ScopeWindowEdges {
    double left = 0;
    double span = 1; // > 0
    std::string start_time_text;
    std::string end_time_text;
};

// Writes `value` with exactly one decimal, rounded as the exact binary value says (ties to
// even), with "." whatever the process locale: the path syntax needs it and the GUI sets
// the locale from the environment. Needs 32 bytes of room; returns the end.
char* put_one_decimal(char* out, double value);

// Keeps every point when there are at most 250; otherwise those at 0, k, 2k, ... with
// k = n / 250 + 1, so 251 points give 126 and 600 give 200.
void thin_scope_points(std::vector<ScopePoint>& points);

// One series' record for the window. The path holds every sample of the window; only the
// point list is thinned.
ScopeSeriesView scope_series_row(std::string_view pattern, const SeriesStats& stats,
                                 const std::deque<ScopeSamplePoint>& samples, const ScopeWindowEdges& window);

} // namespace kelvo
