/*
 * Keeps one series' samples in a deque that is trimmed by position, numbers each sample by a
 * running count that never goes back, and counts descents so that in_order() knows whether
 * positions rise. slices() keeps its cut slices between calls and, from sliced_until_, cuts only
 * newer samples, while add() and clear() throw the cache away when order is lost.
 */
#include "core/scope/sample_window.hpp"

namespace kelvo {

void SampleWindow::add(double position, std::int64_t value)
{
    if (!samples_.empty() && position < samples_.back().position - span_)
        clear();
    if (!samples_.empty() && position < samples_.back().position) {
        ++descents_;
        // Slices are runs of samples in order; they are cut anew once the order is back.
        forget_slices();
    }
    samples_.push_back({position, value});
    while (samples_.size() > 1 && samples_.front().position < position - span_)
        drop_front();
}

void SampleWindow::drop_front()
{
    // Sample 1 becomes the front, with no sample before it, so any descent it stood for goes with
    // the old front.
    if (samples_.size() > 1 && samples_[1].position < samples_[0].position)
        --descents_;
    samples_.pop_front();
    ++first_number_;
}

void SampleWindow::clear()
{
    // Numbers go on past the cleared samples, so no cached slice can seem to hold the samples that
    // come next.
    first_number_ += samples_.size();
    samples_.clear();
    descents_ = 0;
    forget_slices();
}

void SampleWindow::forget_slices()
{
    slices_.clear();
    slice_width_ = 0;
}

const std::deque<SampleWindow::Slice>& SampleWindow::slices(double width)
{
    // forget_slices() sets the width to 0, so the next call starts again from the oldest sample.
    if (width != slice_width_) {
        slices_.clear();
        slice_width_ = width;
        sliced_until_ = first_number_;
    }
    while (!slices_.empty() && slices_.front().end_number <= first_number_)
        slices_.pop_front();
    if (sliced_until_ < first_number_)
        sliced_until_ = first_number_;
    const std::uint64_t end = first_number_ + samples_.size();
    for (std::uint64_t number = sliced_until_; number < end; ++number) {
        const ScopeSamplePoint& s = samples_[static_cast<std::size_t>(number - first_number_)];
        const double index = slice_of(s.position, width);
        // A new slice starts when the index changes or the sample does not follow the last slice:
        // with width 10, positions 3 and 7 share slice 0, and 12 starts slice 1.
        if (slices_.empty() || slices_.back().index != index || slices_.back().end_number != number)
            slices_.push_back(Slice::of(index, number, s));
        else
            slices_.back().add(number, s);
    }
    sliced_until_ = end;
    return slices_;
}

} // namespace kelvo
