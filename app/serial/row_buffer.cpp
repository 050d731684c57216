/*
 * Queues log rows in fixed-capacity chunks between the worker's push and the UI's take, both under
 * one mutex. Push appends into the back chunk, then trims the oldest rows down to the limit and
 * counts them as dropped. Take moves rows off the front. front_gone_ marks how far into the front
 * chunk rows are already gone, and emptied chunks are reused through emptied_, which holds at most
 * kept_chunks of them.
 */
#include "app/serial/row_buffer.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kelvo {
namespace {

constexpr std::size_t chunk_rows = 512;
// A flood fills a few dozen chunks between two takes of the window's 33 ms tick; a slow
// stream needs one or two.
constexpr std::size_t kept_chunks = 32;

} // namespace

void RowBuffer::push(std::vector<LogRow>& batch)
{
    if (batch.empty())
        return;
    std::vector<std::vector<LogRow>> released; // freed after the lock
    {
        std::lock_guard lock(mutex_);
        for (LogRow& row : batch) {
            // A new chunk starts only when the back one has reached its capacity. Fresh chunks
            // reserve chunk_rows, and reused ones keep the capacity they had.
            if (chunks_.empty() || chunks_.back().size() == chunks_.back().capacity()) {
                if (emptied_.empty()) {
                    chunks_.emplace_back().reserve(chunk_rows);
                } else {
                    chunks_.push_back(std::move(emptied_.back()));
                    emptied_.pop_back();
                }
            }
            chunks_.back().push_back(std::move(row));
        }
        size_ += batch.size();
        while (size_ > limit_) {
            std::vector<LogRow>& front = chunks_.front();
            const std::size_t left = front.size() - front_gone_;
            const std::uint64_t surplus = size_ - limit_;
            // Example: with limit 100000, size 100300, and a 512-row front chunk with front_gone_
            // 0, the surplus of 300 is less than the 512 rows left. So the first 300 rows are
            // blanked and front_gone_ becomes 300.
            if (left <= surplus) {
                size_ -= left;
                dropped_ += left;
                released.push_back(std::move(front));
                chunks_.pop_front();
                front_gone_ = 0;
            } else {
                // Part of a chunk: its texts go now, the records when the rest is taken.
                for (std::size_t i = front_gone_; i < front_gone_ + surplus; ++i)
                    front[i] = LogRow{};
                front_gone_ += static_cast<std::size_t>(surplus);
                size_ -= surplus;
                dropped_ += surplus;
            }
        }
    }
    batch.clear();
    if (released.empty())
        return;
    // The released chunks are cleared outside the lock, so freeing the dropped rows does not hold
    // up a take. The lock is taken again only to keep the empty chunks.
    for (std::vector<LogRow>& chunk : released)
        chunk.clear();
    std::lock_guard lock(mutex_);
    while (!released.empty() && emptied_.size() < kept_chunks) {
        emptied_.push_back(std::move(released.back()));
        released.pop_back();
    }
}

RowBuffer::Taken RowBuffer::take(std::size_t max)
{
    Taken taken;
    std::lock_guard lock(mutex_);
    taken.rows.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size_, max)));
    while (taken.rows.size() < max && !chunks_.empty()) {
        std::vector<LogRow>& front = chunks_.front();
        const std::size_t n = std::min(front.size() - front_gone_, max - taken.rows.size());
        const auto from = front.begin() + static_cast<std::ptrdiff_t>(front_gone_);
        taken.rows.insert(taken.rows.end(), std::make_move_iterator(from),
                          std::make_move_iterator(from + static_cast<std::ptrdiff_t>(n)));
        front_gone_ += n;
        // A front chunk that is only partly taken means max has been reached.
        if (front_gone_ < front.size())
            break;
        // The records left are moved-from: clearing them frees nothing.
        front.clear();
        if (emptied_.size() < kept_chunks)
            emptied_.push_back(std::move(front));
        chunks_.pop_front();
        front_gone_ = 0;
    }
    size_ -= taken.rows.size();
    taken.dropped = std::exchange(dropped_, 0);
    return taken;
}

void RowBuffer::clear()
{
    // The chunks are swapped out under the lock and freed after it is released. emptied_ is kept
    // for reuse.
    std::deque<std::vector<LogRow>> gone;
    {
        std::lock_guard lock(mutex_);
        gone.swap(chunks_);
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
