#pragma once
// One series as the scope page shows it, built from the series' samples and statistics on
// every view refresh: the statistics texts, the curve as points in a 1000 x 1000 box (and, on
// demand, as path commands) and at most 250 points in the unit square for the sample dots.
// What it builds is bounded by the plot's width, not by the number of samples.

#include <cstddef>
#include <cstdint>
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

// One point of the curve in the 1000 x 1000 box, in tenths: the path commands write each
// coordinate with one decimal, and these are those very numbers, so the plot draws what the
// commands say without reading text.
struct ScopePathPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ScopePathPoint&, const ScopePathPoint&) = default;
};

// The commands of a curve: "M" for its first point and "L" for every later one, each followed
// by " x y " with one decimal and "." whatever the process locale (the path syntax needs it,
// and the GUI sets the locale from the environment). Empty for no points.
std::string scope_path_commands(const std::vector<ScopePathPoint>& path);

struct ScopeSeriesView {
    std::string avg_text;
    std::vector<ScopePathPoint> path; // the curve; path_commands() as text
    std::string max_text;
    std::string min_text;
    std::string pattern;
    std::string end_time_text;
    std::string start_time_text;
    std::string window_min_text;
    std::string window_max_text;
    std::vector<ScopePoint> points;
    std::int32_t sample_count = 0;
    std::string path_commands() const { return scope_path_commands(path); }
    friend bool operator==(const ScopeSeriesView&, const ScopeSeriesView&) = default;
};

// The plotted window, shared by every series of one refresh.
struct ScopeWindowEdges {
    double left = 0;
    double span = 1; // > 0
    std::string start_time_text;
    std::string end_time_text;
    // The pixel columns the plot screen draws the window across (>= 1).
    std::size_t columns = 1;
};

// `value` in tenths, rounded as the exact binary value says (ties to even), held to the
// range of the type: the numbers the path commands write with one decimal.
std::int32_t scope_tenths(double value);

// The step between the points kept of n samples: every one when there are at most 250;
// otherwise those at 0, k, 2k, ... with k = n / 250 + 1, so 251 samples give 126 points and
// 600 give 200.
std::size_t scope_point_step(std::size_t n);

// The curve is thinned in slices a quarter of a pixel column wide: the stroke is 2 px wide and
// antialiased, so where a slice's samples lie across it shows at the curve's edges, and a
// slice as wide as a pixel column would move them by up to a pixel.
inline constexpr std::size_t scope_slices_per_column = 4;

// The width of the slices, in axis units, for a window drawn across `window.columns`.
double scope_slice_width(const ScopeWindowEdges& window);

// One series' record for the window.
//
// The points are the window's samples thinned by scope_point_step. The path draws what a
// path through every sample of the window draws: of each run of consecutive samples in one
// slice (SampleWindow::slice_of with scope_slice_width) it keeps the first, the smallest, the
// largest and the last (all of them when the run has at most four), in their order; and at the
// smallest and the largest, what decides how far a stroke reaches beyond them. Where the curve
// runs level there (the value again at a later position), a stroke stands half its width
// beyond, so the first such level piece is kept too (unless the path runs level there anyway),
// drawn at least a tenth long; where it turns back, a stroke stops at the extreme, so where the
// path would run level from it to a later sample of the same value, the sample where the curve
// leaves that value is kept too. So
// it holds at most 32 points a pixel column and a few more (about 16 at the line rate),
// however many samples the window holds, and a stroke along it reaches, column by column,
// within about a quarter of a pixel of what a stroke through every sample reaches.
// Brings the samples' slices up to date.
ScopeSeriesView scope_series_row(std::string_view pattern, const SeriesStats& stats, SampleWindow& samples,
                                 const ScopeWindowEdges& window);

} // namespace kelvo
