/*
 * Turns received lines into samples of per-pattern series and builds what the plot window shows.
 * take_line reads a value, places it at the receive time or the last X value, and adds it to that
 * series' statistics and sample window. It also updates t0_ and latest_, which refresh uses to
 * place the window. refresh then builds each series' row and the axis labels from that placement.
 */
#include "core/scope/scope_run.hpp"

#include "core/scope/scope_clock.hpp"
#include "core/scope/scope_value.hpp"

namespace kelvo {

ScopeRun::ScopeRun(const ScopeSetup& setup)
    : patterns_(setup.y_patterns),
      x_pattern_(setup.x_pattern),
      // The time axis counts milliseconds, the X axis the board's own units.
      span_(setup.x_pattern ? static_cast<double>(setup.window) : static_cast<double>(setup.window) * 1000.0)
{
    series_.reserve(setup.y_patterns.size());
    for (const std::string& pattern : setup.y_patterns)
        series_.push_back({pattern, {}, SampleWindow(span_)});
}

std::optional<ScopeSample> ScopeRun::take_line(double time_ms, std::string_view text)
{
    double position = time_ms;
    if (x_pattern_) {
        if (const auto x = scope_value_after(text, *x_pattern_))
            last_x_ = x;
        else if (!last_x_)
            return std::nullopt;
        // A line without its own X value is placed at the last one seen.
        position = static_cast<double>(*last_x_);
    }

    const std::optional<PatternSet::Found> found = patterns_.first_of(text);
    if (!found || found->index >= series_.size())
        return std::nullopt;
    const std::size_t index = found->index;
    Series& series = series_[index];
    // The number is read right after the matched pattern: pattern "T=" found at 4 is read from 6.
    const auto value = scope_value_from(text, found->position + series.pattern.size());
    if (!value)
        return std::nullopt;

    if (!t0_)
        t0_ = position;
    series.stats.add(*value);
    series.samples.add(position, *value);
    if (x_pattern_) {
        latest_ = position;
        // With an X pattern, latest_ follows the last X even backwards, while t0_ keeps the
        // smallest.
        if (position < *t0_)
            t0_ = position;
    } else if (position > latest_) {
        latest_ = position;
    }
    // Without an X pattern last_x_ stays empty, so x is 0.
    return ScopeSample{index, *value, time_ms, last_x_.value_or(0)};
}

void ScopeRun::reset_average()
{
    for (Series& s : series_)
        s.stats.reset_average();
}

ScopeRefresh ScopeRun::refresh(double now_epoch_ms, std::size_t columns)
{
    ScopeRefresh out;
    double left = now_epoch_ms;
    // The window starts at t0_ while the run fits in one span, else ends at latest_: span 10000,
    // t0 1000, latest 15000 gives left 5000.
    if (t0_)
        left = *t0_ > latest_ || latest_ - *t0_ > span_ ? latest_ - span_ : *t0_;
    const double right = left + span_;
    out.window.left = left;
    out.window.span = span_;
    out.window.start_time_text = format_clock_time(left);
    out.window.end_time_text = format_clock_time(right);
    out.window.columns = columns;

    out.series.reserve(series_.size());
    for (Series& s : series_)
        out.series.push_back(scope_series_row(s.pattern, s.stats, s.samples, out.window));

    for (std::size_t i = 0; i < out.time_labels.size(); ++i) {
        // Five labels at quarters of the window, from left to right.
        const double t = left + static_cast<double>(i) * 0.25 * (right - left);
        out.time_labels[i] = x_pattern_ ? format_x_label(t) : format_clock_time(t);
    }
    return out;
}

} // namespace kelvo
