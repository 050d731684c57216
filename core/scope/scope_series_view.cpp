#include "core/scope/scope_series_view.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <utility>

namespace kelvo {

namespace {

// Writes `n` (below 100,000) in decimal, two figures at a time.
char* put_small(char* out, std::uint32_t n)
{
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    if (n >= 10000) {
        *out++ = static_cast<char>('0' + n / 10000);
        n %= 10000;
        std::memcpy(out, pairs + 2 * (n / 100), 2);
        std::memcpy(out + 2, pairs + 2 * (n % 100), 2);
        return out + 4;
    }
    if (n >= 1000) {
        std::memcpy(out, pairs + 2 * (n / 100), 2);
        std::memcpy(out + 2, pairs + 2 * (n % 100), 2);
        return out + 4;
    }
    if (n >= 100) {
        *out++ = static_cast<char>('0' + n / 100);
        std::memcpy(out, pairs + 2 * (n % 100), 2);
        return out + 2;
    }
    if (n >= 10) {
        std::memcpy(out, pairs + 2 * n, 2);
        return out + 2;
    }
    *out++ = static_cast<char>('0' + n);
    return out;
}

} // namespace

namespace {

// The tenths of `value` when scaling and rounding gives the exact answer: for the plot's
// coordinates (0..1000) unless the tenths fall next to a half, where the multiplication's
// rounding could tip the result. Those few, and anything out of range, go the exact (slower)
// way.
std::optional<std::uint32_t> quick_tenths(double value)
{
    if (!(value >= 0.0 && value < 1e5))
        return std::nullopt;
    const double tenths = value * 10.0;
    // Truncation is the floor here (tenths >= 0), without a call into the maths library.
    const auto whole = static_cast<std::uint64_t>(tenths);
    const double fraction = tenths - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) <= 1e-6)
        return std::nullopt;
    return static_cast<std::uint32_t>(whole + (fraction > 0.5 ? 1U : 0U));
}

char* put_tenths(char* out, std::int32_t tenths)
{
    std::uint32_t n = static_cast<std::uint32_t>(tenths);
    if (tenths < 0) {
        *out++ = '-';
        n = 0U - n;
    }
    if (n / 10 < 100000) {
        out = put_small(out, n / 10);
    } else {
        out = std::to_chars(out, out + 16, n / 10).ptr;
    }
    *out++ = '.';
    *out++ = static_cast<char>('0' + n % 10);
    return out;
}

} // namespace

std::int32_t scope_tenths(double value)
{
    if (const std::optional<std::uint32_t> n = quick_tenths(value))
        return static_cast<std::int32_t>(*n);
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    if (!(std::fabs(value) < 1e9)) // NaN too
        return value < 0 ? static_cast<std::int32_t>(-most) : static_cast<std::int32_t>(most);
    char text[64];
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr;
    std::int64_t tenths = 0;
    for (const char* at = text; at != end; ++at)
        if (*at >= '0' && *at <= '9')
            tenths = tenths * 10 + (*at - '0');
    tenths = std::min(tenths, most);
    return static_cast<std::int32_t>(text[0] == '-' ? -tenths : tenths);
}

std::string scope_path_commands(const std::vector<ScopePathPoint>& path)
{
    // The usual point takes 14 characters ("L 123.4 567.8 "); made long enough for any.
    std::string text(path.size() * 32, '\0');
    char* out = text.data();
    for (std::size_t i = 0; i < path.size(); ++i) {
        *out++ = i == 0 ? 'M' : 'L';
        *out++ = ' ';
        out = put_tenths(out, path[i].x);
        *out++ = ' ';
        out = put_tenths(out, path[i].y);
        *out++ = ' ';
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

std::size_t scope_point_step(std::size_t n) { return n <= scope_max_points ? 1 : n / scope_max_points + 1; }

namespace {

// Writes the curve and the points of one series: places a sample in the 1000 x 1000 box and
// appends it to either.
class CurveWriter {
public:
    CurveWriter(ScopeSeriesView& row, const ScopeWindowEdges& window, double wmin, double wmax)
        : row_(row),
          left_(window.left),
          span_(window.span),
          wmin_(wmin),
          wmax_(wmax),
          // Two values apart as integers can be one value as doubles (2^62 and 2^62 + 1):
          // such a window is flat, or its heights would divide zero by zero.
          flat_(!(wmax > wmin))
    {
    }

    // Room for `points` more points of the curve at once, rather than by doubling.
    void expect(std::size_t points) { row_.path.reserve(row_.path.size() + points); }

    // Appends a sample to the curve, unless it is the point before again. `follows` tells that
    // it is the sample right after the one written last: if it holds that one's value at a
    // later position, the curve runs level there, and a stroke stands half its width above (or
    // below) it. Where both fall in one tenth, which would draw them as one point and the
    // stroke as turning back there, the level piece is drawn a tenth long: its later end moved
    // a tenth on (when the point after it lies further on), or else its earlier end a tenth
    // back (when the point before lies further back). A point moves once, and never past the
    // points beside it.
    void path_to(const ScopeSamplePoint& s, bool follows)
    {
        std::vector<ScopePathPoint>& path = row_.path;
        // Before the first point last_ stands at no position, which no sample matches.
        const bool same_value = s.value == last_.value;
        if (same_value && s.position == last_.position)
            return;
        const ScopePathPoint p{tenths_x(s), scope_tenths(y(s))};
        if (level_end_ != none) [[unlikely]]
            widen_level(&p);
        if (same_value && follows && !path.empty() && p.x == path.back().x) [[unlikely]]
            level_end_ = path.size();
        path.push_back(p);
        last_ = s;
    }

    // Appends a sample that neither is the point before again nor holds its value.
    void path_on(const ScopeSamplePoint& s)
    {
        const ScopePathPoint p{tenths_x(s), scope_tenths(y(s))};
        if (level_end_ != none) [[unlikely]]
            widen_level(&p);
        row_.path.push_back(p);
        last_ = s;
    }

    // Whether `s` holds the value of the sample written last at a later position.
    bool runs_level_into(const ScopeSamplePoint& s) const
    {
        return !row_.path.empty() && s.value == last_.value && s.position != last_.position;
    }

    // Draws the last level piece a tenth long, if it is still one point.
    void finish() { widen_level(nullptr); }

    std::int32_t tenths_x(const ScopeSamplePoint& s) const { return scope_tenths(x(s)); }
    bool inside(const ScopeSamplePoint& s) const { return !(s.position < left_ || s.position > left_ + span_); }

    void point_at(const ScopeSamplePoint& s)
    {
        row_.points.push_back({static_cast<float>(x(s) / 1000.0), static_cast<float>(y(s) / 1000.0)});
    }

private:
    static constexpr std::size_t none = ~std::size_t{0};

    // Widens the level piece ending at level_end_, if any, before `next` is written.
    void widen_level(const ScopePathPoint* next)
    {
        if (level_end_ == none)
            return;
        std::vector<ScopePathPoint>& path = row_.path;
        const std::size_t end = level_end_;
        level_end_ = none;
        if (next != nullptr && next->x > path[end].x) {
            ++path[end].x;
            moved_ = end;
        } else if (end >= 2 && moved_ != end - 1 && path[end - 2].x < path[end - 1].x) {
            --path[end - 1].x;
            moved_ = end - 1;
        }
    }

    double x(const ScopeSamplePoint& s) const { return (s.position - left_) / span_ * 1000.0; }
    double y(const ScopeSamplePoint& s) const
    {
        return flat_ ? 500.0 : (1.0 - (static_cast<double>(s.value) - wmin_) / (wmax_ - wmin_)) * 920.0 + 40.0;
    }

    ScopeSeriesView& row_;
    ScopeSamplePoint last_{std::numeric_limits<double>::quiet_NaN(), 0}; // the sample written last
    std::size_t level_end_ = none; // a level piece still drawn as one point, by its later end
    std::size_t moved_ = none;     // the point moved last
    double left_;
    double span_;
    double wmin_;
    double wmax_;
    bool flat_;
};

// Where the samples of a run stand, by their running numbers.
struct RunSamples {
    const std::deque<ScopeSamplePoint>& samples;
    std::uint64_t first_number;
    // Samples outside the window may lie between the run's numbers (samples that go back
    // somewhere); otherwise every sample between two of them is in the window.
    bool gaps;

    const ScopeSamplePoint& at(std::uint64_t number) const
    {
        return samples[static_cast<std::size_t>(number - first_number)];
    }

    // Whether nothing of the window lies between two kept samples (read from the samples only
    // where it must: a window of millions of them is read from the slices alone).
    bool adjacent(const CurveWriter& curve, std::uint64_t from, std::uint64_t to) const
    {
        if (to == from + 1 || !gaps)
            return to == from + 1;
        for (std::uint64_t between = from + 1; between < to; ++between)
            if (curve.inside(at(between)))
                return false;
        return true;
    }
};

// The samples a run keeps on the curve where it runs level at an extreme, or its path would:
// the base path (the first, the extremes in their order, the last, each once), then what each
// such extreme adds, then all of them written in the order they came. Holds pointers into
// itself, so it stays where it was made.
class KeptSamples {
public:
    KeptSamples() = default;
    KeptSamples(const KeptSamples&) = delete;
    KeptSamples& operator=(const KeptSamples&) = delete;

    // Adds a sample of the base path, unless it is the one added last.
    void keep(std::uint64_t number, const ScopeSamplePoint& s)
    {
        if (n_ > 0 && kept_[n_ - 1].number == number)
            return;
        kept_[n_++] = {number, &s, false};
        base_ = n_;
    }

    // At an extreme of the base path: the curve's first level piece there, or the sample where
    // it leaves the extreme's value if it never runs level there but the path would.
    void add_at_extreme(std::uint64_t number, const ScopeSamplePoint& extreme, const SampleWindow::Slice::Level& level,
                        const CurveWriter& curve, const RunSamples& run)
    {
        std::size_t k = 0;
        while (kept_[k].number != number)
            ++k;
        // The kept sample after the extreme holds its value at another position: the path
        // runs level from the extreme to it.
        const bool level_on = k + 1 < base_ && kept_[k + 1].sample->value == extreme.value &&
                              kept_[k + 1].sample->position != extreme.position;
        if (level.to == 0) {
            if (!level_on)
                return;
            std::uint64_t d = number + 1;
            while (d < kept_[k + 1].number &&
                   (run.at(d).value == extreme.value || (run.gaps && !curve.inside(run.at(d)))))
                ++d;
            if (d < kept_[k + 1].number)
                kept_[n_++] = {d, &run.at(d), false};
            return;
        }
        // Where the path runs level from the extreme on to a sample the curve runs level
        // before, that stretch is the level piece; where it comes to the extreme so from the
        // run before, it has one.
        if (level_on) {
            kept_[k + 1].level = true;
            return;
        }
        if (k == 0 && curve.runs_level_into(extreme))
            return;
        level_points_[made_] = {level.from_position, extreme.value};
        kept_[n_++] = {level.from, &level_points_[made_++], false};
        level_points_[made_] = {level.to_position, extreme.value};
        kept_[n_++] = {level.to, &level_points_[made_++], true};
    }

    // Writes them all in the order they came, each once (a level piece may start at the
    // extreme).
    void write(CurveWriter& curve, const RunSamples& run)
    {
        for (std::size_t i = base_; i < n_; ++i)
            for (std::size_t j = i; j > 0 && kept_[j].number < kept_[j - 1].number; --j)
                std::swap(kept_[j], kept_[j - 1]);
        curve.path_to(*kept_[0].sample, true);
        for (std::size_t i = 1; i < n_; ++i)
            if (kept_[i].number != kept_[i - 1].number)
                curve.path_to(*kept_[i].sample,
                              kept_[i].level || run.adjacent(curve, kept_[i - 1].number, kept_[i].number));
    }

private:
    struct Kept {
        std::uint64_t number;
        const ScopeSamplePoint* sample;
        bool level; // the path runs level to it from the kept sample before
    };
    std::array<Kept, 8> kept_; // the first n_ of them
    std::size_t n_ = 0;
    std::size_t base_ = 0;                         // the base path's count
    std::array<ScopeSamplePoint, 4> level_points_; // the level pieces' samples, made from the summary
    std::size_t made_ = 0;
};

// The samples of one slice that follow each other on the curve, by their running numbers, as
// the curve takes them: their summary (first, last, smallest, largest and where the curve runs
// level at either), how many, and for a run of up to four each of them. A slice that lies
// whole in the window is read where it is kept.
struct SliceRun {
    const SampleWindow::Slice& span;
    std::size_t count;
    std::array<std::uint64_t, 4> few;

    // A slice that lies whole in the window.
    static SliceRun whole(const SampleWindow::Slice& slice)
    {
        SliceRun run{slice, static_cast<std::size_t>(slice.end_number - slice.first_number), {}};
        for (std::size_t i = 0; i < run.count && i < run.few.size(); ++i)
            run.few[i] = slice.first_number + i;
        return run;
    }

    // Its samples on the curve, in their order: all of a run of up to four; otherwise the
    // first, the smallest and the largest in the order they came, and the last, and at the
    // smallest and the largest what decides how far a stroke reaches beyond them. A stroke
    // through every sample stands half its width beyond a crest or trough where the curve runs
    // level, and stops at one where it turns back: so where the curve first runs level at that
    // value, that level piece (unless the path runs level from the extreme on to a later sample
    // of that value anyway, which then stands for it), and where it never does but the path
    // would, the first sample after the extreme that leaves that value. A path through these
    // reaches the pixels the run's own path reaches, but for antialiasing.
    void write(CurveWriter& curve, const RunSamples& run) const
    {
        // Each run's first sample comes right after the last one of the run before.
        if (count <= few.size()) {
            for (std::size_t i = 0; i < count; ++i)
                curve.path_to(run.at(few[i]), true);
            return;
        }
        const std::uint64_t last_number = span.end_number - 1;
        // Only where the curve runs level at an extreme, or the path would (on to a later kept
        // sample of the extreme's value), is there more to it than the first, the extremes in
        // their order and the last; no two of those hold one value then (the extremes are the
        // first of theirs).
        const bool flat = span.low.value == span.high.value;
        const bool more_low =
            span.low_level.to != 0 || (span.low_number != last_number && (span.low.value == span.last.value || flat));
        const bool more_high = span.high_level.to != 0 ||
                               (span.high_number != last_number && (span.high.value == span.last.value || flat));
        if (!more_low && !more_high) {
            write_summary(curve);
            return;
        }
        KeptSamples kept;
        const bool low_first = span.low_number <= span.high_number;
        kept.keep(span.first_number, span.first);
        kept.keep(low_first ? span.low_number : span.high_number, low_first ? span.low : span.high);
        kept.keep(low_first ? span.high_number : span.low_number, low_first ? span.high : span.low);
        kept.keep(last_number, span.last);
        if (more_low)
            kept.add_at_extreme(span.low_number, span.low, span.low_level, curve, run);
        if (more_high)
            kept.add_at_extreme(span.high_number, span.high, span.high_level, curve, run);
        kept.write(curve, run);
    }

    // The first, the extremes in their order and the last, each once: no two of them hold one
    // value, and the curve runs level at neither extreme.
    void write_summary(CurveWriter& curve) const
    {
        const bool low_first = span.low_number <= span.high_number;
        curve.path_to(span.first, true);
        const std::array<std::pair<std::uint64_t, const ScopeSamplePoint*>, 3> rest{{
            {low_first ? span.low_number : span.high_number, low_first ? &span.low : &span.high},
            {low_first ? span.high_number : span.low_number, low_first ? &span.high : &span.low},
            {span.end_number - 1, &span.last},
        }};
        std::uint64_t previous = span.first_number;
        for (const auto& [number, sample] : rest) {
            if (number != previous)
                curve.path_on(*sample);
            previous = number;
        }
    }
};

// The samples of one slice that follow each other, taken in one by one: a run of a slice the
// window's edges cut, or of samples whose positions go down somewhere.
struct RunTaker {
    SampleWindow::Slice span;
    std::size_t count = 0;
    std::array<std::uint64_t, 4> few{};

    void add(std::uint64_t number, const ScopeSamplePoint& s)
    {
        if (count == 0)
            span = SampleWindow::Slice::of(0, number, s);
        else
            span.add(number, s);
        if (count < few.size())
            few[count] = number;
        ++count;
    }

    SliceRun run() const { return {span, count, few}; }
};

} // namespace

double scope_slice_width(const ScopeWindowEdges& window)
{
    return window.span / static_cast<double>(std::max<std::size_t>(window.columns, 1) * scope_slices_per_column);
}

namespace {

// The window's curve, extremes and dots of samples whose positions never go down: the window
// is one range of indices, found by halving; its slices are read from their summaries, but for
// the two the window's edges may cut, which are read sample by sample.
void draw_ordered(ScopeSeriesView& row, SampleWindow& window_samples, const ScopeWindowEdges& window)
{
    const std::deque<ScopeSamplePoint>& samples = window_samples.samples();
    const double left = window.left;
    const double right = left + window.span;
    const auto first_after = [&](std::size_t from, const auto& still_before) {
        std::size_t to = samples.size();
        while (from < to) {
            const std::size_t middle = from + (to - from) / 2;
            if (still_before(samples[middle]))
                from = middle + 1;
            else
                to = middle;
        }
        return from;
    };
    const std::size_t begin = first_after(0, [&](const ScopeSamplePoint& s) { return s.position < left; });
    const std::size_t end = first_after(begin, [&](const ScopeSamplePoint& s) { return s.position <= right; });
    if (begin == end)
        return;
    const std::deque<SampleWindow::Slice>& slices = window_samples.slices(scope_slice_width(window));
    const std::uint64_t base = window_samples.first_number();
    const auto first_slice = std::partition_point(
        slices.begin(), slices.end(), [&](const SampleWindow::Slice& s) { return s.end_number <= base + begin; });
    // Each run of the window, in order: a slice's summary where the slice lies whole in the
    // window, else its samples inside the window. Read twice, for the window's extremes and
    // for the curve, rather than kept.
    const auto for_each_run = [&](const auto& use) {
        for (auto slice = first_slice; slice != slices.end() && slice->first_number < base + end; ++slice) {
            const std::uint64_t from = std::max<std::uint64_t>(slice->first_number, base + begin);
            const std::uint64_t to = std::min<std::uint64_t>(slice->end_number, base + end);
            if (from == slice->first_number && to == slice->end_number) {
                use(SliceRun::whole(*slice));
                continue;
            }
            RunTaker taker;
            for (std::uint64_t number = from; number < to; ++number)
                taker.add(number, samples[static_cast<std::size_t>(number - base)]);
            use(taker.run());
        }
    };
    std::int64_t low = samples[begin].value;
    std::int64_t high = low;
    std::size_t runs = 0;
    for_each_run([&](const SliceRun& run) {
        low = std::min(low, run.span.low.value);
        high = std::max(high, run.span.high.value);
        ++runs;
    });
    row.window_min_text = std::to_string(low);
    row.window_max_text = std::to_string(high);
    CurveWriter curve(row, window, static_cast<double>(low), static_cast<double>(high));
    curve.expect(4 * runs);
    for_each_run([&](const SliceRun& run) { run.write(curve, {samples, base, false}); });
    curve.finish();
    const std::size_t step = scope_point_step(end - begin);
    row.points.reserve((end - begin + step - 1) / step);
    for (std::size_t at = begin; at < end; at += step)
        curve.point_at(samples[at]);
}

// The same of samples whose positions go down somewhere (a clock set back, an X value that
// jitters): the window's samples are those inside it in their order, wherever they stand.
// Walked twice, for the window's extremes first, then run by run.
void draw_unordered(ScopeSeriesView& row, const SampleWindow& window_samples, const ScopeWindowEdges& window)
{
    const std::deque<ScopeSamplePoint>& samples = window_samples.samples();
    const double left = window.left;
    const double right = left + window.span;
    const double width = scope_slice_width(window);
    const auto inside = [&](const ScopeSamplePoint& s) { return !(s.position < left || s.position > right); };
    std::size_t n = 0;
    std::int64_t low = 0;
    std::int64_t high = 0;
    for (const ScopeSamplePoint& s : samples) {
        if (!inside(s))
            continue;
        low = n == 0 ? s.value : std::min(low, s.value);
        high = n == 0 ? s.value : std::max(high, s.value);
        ++n;
    }
    if (n == 0)
        return;
    row.window_min_text = std::to_string(low);
    row.window_max_text = std::to_string(high);
    CurveWriter curve(row, window, static_cast<double>(low), static_cast<double>(high));
    const std::size_t step = scope_point_step(n);
    row.points.reserve((n + step - 1) / step);
    // Numbered from 0 here: only the order counts.
    RunTaker run;
    double run_slice = 0;
    std::size_t ordinal = 0;
    for (std::size_t at = 0; at < samples.size(); ++at) {
        const ScopeSamplePoint& s = samples[at];
        if (!inside(s))
            continue;
        if (ordinal++ % step == 0)
            curve.point_at(s);
        const double here = SampleWindow::slice_of(s.position, width);
        if (run.count > 0 && here != run_slice) {
            run.run().write(curve, {samples, 0, true});
            run = RunTaker();
        }
        run_slice = here;
        run.add(at, s);
    }
    run.run().write(curve, {samples, 0, true});
    curve.finish();
}

} // namespace

ScopeSeriesView scope_series_row(std::string_view pattern, const SeriesStats& stats, SampleWindow& window_samples,
                                 const ScopeWindowEdges& window)
{
    ScopeSeriesView row;
    row.avg_text = stats.avg_text();
    row.max_text = stats.max_text();
    row.min_text = stats.min_text();
    row.pattern = pattern;
    row.start_time_text = window.start_time_text;
    row.end_time_text = window.end_time_text;
    row.sample_count = stats.count_i32();
    if (window_samples.in_order())
        draw_ordered(row, window_samples, window);
    else
        draw_unordered(row, window_samples, window);
    return row;
}

} // namespace kelvo
