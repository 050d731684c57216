#include "core/scope/scope_series_view.hpp"

#include <charconv>
#include <cmath>

namespace kelvo {

char* put_one_decimal(char* out, double value)
{
    // The plot's coordinates lie in 0..1000: scale to tenths and round, which is exact unless
    // the tenths fall next to a half, where the multiplication's rounding could tip the
    // result. Those few, and anything out of range, go the exact (slower) way.
    if (value >= 0.0 && value < 1e5) {
        const double tenths = value * 10.0;
        const double whole = std::floor(tenths);
        const double fraction = tenths - whole;
        if (std::fabs(fraction - 0.5) > 1e-6) {
            const auto n = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1U : 0U);
            out = std::to_chars(out, out + 24, n / 10).ptr;
            *out++ = '.';
            *out++ = static_cast<char>('0' + n % 10);
            return out;
        }
    }
    return std::to_chars(out, out + 32, value, std::chars_format::fixed, 1).ptr;
}

void thin_scope_points(std::vector<ScopePoint>& points)
{
    const std::size_t n = points.size();
    if (n <= scope_max_points)
        return;
    const std::size_t step = n / scope_max_points + 1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; i += step)
        points[kept++] = points[i];
    points.resize(kept);
}

ScopeSeriesView scope_series_row(std::string_view pattern, const SeriesStats& stats,
                                 const std::deque<ScopeSamplePoint>& samples, const ScopeWindowEdges& window)
{
    ScopeSeriesView row;
    row.avg_text = stats.avg_text();
    row.max_text = stats.max_text();
    row.min_text = stats.min_text();
    row.pattern = pattern;
    row.start_time_text = window.start_time_text;
    row.end_time_text = window.end_time_text;
    row.sample_count = stats.count_i32();

    const double left = window.left;
    const double right = left + window.span;
    const auto range = window_min_max(samples, left, window.span);
    if (range) {
        row.window_min_text = std::to_string(range->first);
        row.window_max_text = std::to_string(range->second);
    }

    // Differences of 64-bit values can overflow as integers; as doubles they only round.
    const double wmin = range ? static_cast<double>(range->first) : 0.0;
    const double wmax = range ? static_cast<double>(range->second) : 0.0;
    // Two values apart as integers can be one value as doubles (2^62 and 2^62 + 1): such a
    // window is flat, or its heights would divide zero by zero.
    const bool flat = !(wmax > wmin);
    // Written straight into the text: "M" or "L", then " x y " with one decimal each.
    // Most points take 14 characters; room for the longest is made as it is needed.
    constexpr std::size_t longest_point = 2 + 32 + 1 + 32 + 1;
    std::string& path = row.path_commands;
    path.resize(samples.size() * 16 + longest_point);
    char* out = path.data();
    row.points.reserve(samples.size());
    bool first = true;
    for (const ScopeSamplePoint& s : samples) {
        if (s.position < left || s.position > right)
            continue;
        const double px = (s.position - left) / window.span * 1000.0;
        const double py = flat ? 500.0 : (1.0 - (static_cast<double>(s.value) - wmin) / (wmax - wmin)) * 920.0 + 40.0;
        if (static_cast<std::size_t>(path.data() + path.size() - out) < longest_point) {
            const std::size_t used = static_cast<std::size_t>(out - path.data());
            path.resize(path.size() * 2);
            out = path.data() + used;
        }
        *out++ = first ? 'M' : 'L';
        *out++ = ' ';
        out = put_one_decimal(out, px);
        *out++ = ' ';
        out = put_one_decimal(out, py);
        *out++ = ' ';
        row.points.push_back({static_cast<float>(px / 1000.0), static_cast<float>(py / 1000.0)});
        first = false;
    }
    path.resize(static_cast<std::size_t>(out - path.data()));
    thin_scope_points(row.points);
    return row;
}

} // namespace kelvo
