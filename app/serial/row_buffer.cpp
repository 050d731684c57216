#include "app/serial/row_buffer.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kelvo {

void RowBuffer::push(std::vector<LogRow>& batch)
{
    {
        std::lock_guard lock(mutex_);
        rows_.insert(rows_.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
        if (rows_.size() > limit_) {
            const std::uint64_t surplus = rows_.size() - limit_;
            rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(surplus));
            dropped_ += surplus;
        }
    }
    batch.clear();
}

RowBuffer::Taken RowBuffer::take(std::size_t max)
{
    Taken taken;
    std::lock_guard lock(mutex_);
    const std::size_t n = std::min(rows_.size(), max);
    if (n > 0) {
        const auto end = rows_.begin() + static_cast<std::ptrdiff_t>(n);
        taken.rows.assign(std::make_move_iterator(rows_.begin()), std::make_move_iterator(end));
        rows_.erase(rows_.begin(), end);
    }
    taken.dropped = std::exchange(dropped_, 0);
    return taken;
}

void RowBuffer::clear()
{
    std::deque<LogRow> gone;
    {
        std::lock_guard lock(mutex_);
        gone.swap(rows_);
        dropped_ = 0;
    }
}

std::uint64_t RowBuffer::pending() const
{
    std::lock_guard lock(mutex_);
    return rows_.size() + dropped_;
}

} // namespace kelvo
