#pragma once
// The samples of one scope series that can still be plotted: those within one window length
// of the newest. Trimmed on every sample, so memory follows the window, not the run.
//
// For the view it also keeps the samples cut into slices of the position axis, each slice
// summed up by its first, last, smallest and largest sample. The slices are counted from
// position 0, so a slice holds the same samples from one view refresh to the next: a refresh
// slices only the samples that came since the last one and reads a window of millions of
// samples from a few thousand slices.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>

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

    // True while no sample stands at a lower position than the one before it, as receive
    // times and a counting X value do: then the samples at a range of positions are a range
    // of indices, and each slice is one run of samples.
    bool in_order() const { return descents_ == 0; }

    // Samples that follow each other in one slice [index × width, (index + 1) × width): the
    // running numbers they had when they came, from first_number to below end_number (the
    // oldest sample has number first_number(), and the numbers count on from there), the
    // first and the last of them, the first of their smallest and of their largest values,
    // and where the curve first runs level at either: a sample holding that value at a later
    // position than the sample before it.
    struct Slice {
        // Two samples in a row of one value, by their numbers and positions; none while `to` is
        // 0 (a sample with one before it never has number 0).
        struct Level {
            std::uint64_t from = 0;
            std::uint64_t to = 0;
            double from_position = 0;
            double to_position = 0;
            friend bool operator==(const Level&, const Level&) = default;
        };

        double index = 0;
        std::uint64_t first_number = 0;
        std::uint64_t end_number = 0;
        ScopeSamplePoint first;
        ScopeSamplePoint last;
        ScopeSamplePoint low;
        ScopeSamplePoint high;
        std::uint64_t low_number = 0;
        std::uint64_t high_number = 0;
        Level low_level;
        Level high_level;

        // A slice of the one sample numbered `number`.
        static Slice of(double index, std::uint64_t number, const ScopeSamplePoint& s)
        {
            return {index, number, number + 1, s, s, s, s, number, number, {}, {}};
        }
        // Takes in a later sample, numbered `number` (the one before it being `last`).
        void add(std::uint64_t number, const ScopeSamplePoint& s)
        {
            // Strictly smaller or larger: the first of equal values stays.
            if (s.value < low.value) {
                low = s;
                low_number = number;
                low_level = {};
            } else if (s.value == low.value && low_level.to == 0 && last.value == s.value &&
                       last.position != s.position) {
                low_level = {end_number - 1, number, last.position, s.position};
            }
            if (s.value > high.value) {
                high = s;
                high_number = number;
                high_level = {};
            } else if (s.value == high.value && high_level.to == 0 && last.value == s.value &&
                       last.position != s.position) {
                high_level = {end_number - 1, number, last.position, s.position};
            }
            last = s;
            end_number = number + 1;
        }
    };
    // The index of the slice of `width` that `position` falls in; never smaller for a larger
    // position.
    static double slice_of(double position, double width)
    {
        // The floor, taken inline: this runs for every sample of a refresh. A quotient this
        // large is a whole number already.
        const double q = position / width;
        if (!(std::fabs(q) < 0x1p52))
            return q;
        const auto whole = static_cast<double>(static_cast<std::int64_t>(q));
        return whole > q ? whole - 1 : whole;
    }

    // The samples cut into slices of `width`, oldest first, after slicing what came since the
    // last call (everything again when the width changed). Only while in_order(). The oldest
    // slice may still count samples that have been dropped since: its first_number is then
    // below first_number().
    const std::deque<Slice>& slices(double width);

    // The running number of samples().front(): sample i has number first_number() + i.
    std::uint64_t first_number() const { return first_number_; }

private:
    void drop_front();
    void clear();
    void forget_slices();

    double span_;
    std::deque<ScopeSamplePoint> samples_;
    std::uint64_t first_number_ = 0;
    // How many samples stand lower than the sample before them.
    std::size_t descents_ = 0;
    std::deque<Slice> slices_;
    double slice_width_ = 0;         // what slices_ was cut with; 0 for nothing
    std::uint64_t sliced_until_ = 0; // the number of the first sample not yet sliced
};

} // namespace kelvo
