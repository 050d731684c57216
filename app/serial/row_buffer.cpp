#include "app/serial/row_buffer.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kelvo {

void RowBuffer::push(std::vector<LogRow>&& batch)
{
    if (batch.empty())
        return;
    std::vector<LogRow> trimmed; // released after the lock
    std::lock_guard lock(mutex_);
    size_ += batch.size();
    batches_.push_back(std::move(batch));
    while (size_ > limit_) {
        std::vector<LogRow>& front = batches_.front();
        const std::size_t left = front.size() - front_gone_;
        const std::uint64_t surplus = size_ - limit_;
        if (left <= surplus) {
            size_ -= left;
            dropped_ += left;
            trimmed = std::move(front);
            batches_.pop_front();
            front_gone_ = 0;
        } else {
            // Part of a batch: its texts go now, the records when the rest is taken.
            for (std::size_t i = front_gone_; i < front_gone_ + surplus; ++i)
                front[i] = LogRow{};
            front_gone_ += static_cast<std::size_t>(surplus);
            size_ -= surplus;
            dropped_ += surplus;
        }
    }
}

RowBuffer::Taken RowBuffer::take(std::size_t max)
{
    Taken taken;
    std::lock_guard lock(mutex_);
    while (taken.rows.size() < max && !batches_.empty()) {
        std::vector<LogRow>& front = batches_.front();
        const std::size_t left = front.size() - front_gone_;
        const std::size_t want = max - taken.rows.size();
        if (taken.rows.empty() && front_gone_ == 0 && left <= want) {
            taken.rows = std::move(front);
        } else {
            const std::size_t n = std::min(left, want);
            const auto from = front.begin() + static_cast<std::ptrdiff_t>(front_gone_);
            taken.rows.insert(taken.rows.end(), std::make_move_iterator(from),
                              std::make_move_iterator(from + static_cast<std::ptrdiff_t>(n)));
            front_gone_ += n;
            if (front_gone_ < front.size())
                break;
        }
        batches_.pop_front();
        front_gone_ = 0;
    }
    size_ -= taken.rows.size();
    taken.dropped = std::exchange(dropped_, 0);
    return taken;
}

void RowBuffer::clear()
{
    std::deque<std::vector<LogRow>> gone;
    {
        std::lock_guard lock(mutex_);
        gone.swap(batches_);
        front_gone_ = 0;
        size_ = 0;
        dropped_ = 0;
    }
}

std::uint64_t RowBuffer::pending() const
{
    std::lock_guard lock(mutex_);
    return size_ + dropped_;
}

} // namespace kelvo
