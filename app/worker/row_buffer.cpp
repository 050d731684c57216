/*
 * Keeps whole shared read batches in a deque rather than one row per line: size_ counts the rows
 * still queued, and front_gone_ counts how many lines of the front read are already taken or
 * trimmed. push() appends a batch and trims the front down to the limit. take() records which line
 * ranges it wants while holding the lock, keeping a reference to each read, and builds the LogRow
 * strings after the lock is released.
 */
#include "app/worker/row_buffer.hpp"

#include <algorithm>
#include <utility>

namespace kelvo {

void RowBuffer::push(SharedLines read)
{
    if (!read || read->size() == 0)
        return;
    // Declared before the lock, so it is destroyed after the lock is released, and any reads freed
    // here are freed outside the lock.
    std::vector<SharedLines> released; // freed after the lock
    std::lock_guard lock(mutex_);
    size_ += read->size();
    reads_.push_back(std::move(read));
    while (size_ > limit_) {
        const std::size_t left = reads_.front()->size() - front_gone_;
        const std::uint64_t surplus = size_ - limit_;
        // Trims only what the front read still holds. With limit 100 and size 105, five lines go
        // from the front; a front with only 3 left is popped and the loop trims 2 from the next.
        const auto gone = static_cast<std::size_t>(std::min<std::uint64_t>(left, surplus));
        size_ -= gone;
        dropped_ += gone;
        front_gone_ += gone;
        if (front_gone_ == reads_.front()->size()) {
            released.push_back(std::move(reads_.front()));
            reads_.pop_front();
            front_gone_ = 0;
        }
    }
}

RowBuffer::Taken RowBuffer::take(std::size_t max)
{
    // Which lines: decided under the lock. Their rows: made after it, so the worker never
    // waits for the texts to be copied.
    struct Span {
        SharedLines read;
        std::size_t from;
        std::size_t to;
    };
    std::vector<Span> spans;
    Taken taken;
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        while (count < max && !reads_.empty()) {
            const SharedLines& front = reads_.front();
            const std::size_t n = std::min(front->size() - front_gone_, max - count);
            // Each span copies the shared pointer, which keeps a popped read alive until its rows
            // are built.
            spans.push_back(Span{front, front_gone_, front_gone_ + n});
            count += n;
            front_gone_ += n;
            // A partly taken front means max was reached, so stop there.
            if (front_gone_ < front->size())
                break;
            reads_.pop_front();
            front_gone_ = 0;
        }
        size_ -= count;
        taken.dropped = std::exchange(dropped_, 0);
    }
    taken.rows.reserve(count);
    for (const Span& span : spans) {
        const ReadLines& read = *span.read;
        for (std::size_t i = span.from; i < span.to; ++i)
            taken.rows.push_back(
                LogRow{std::string(read.prefix(i)), read.time_text(), std::string(read.text(i)), read.channel(i)});
    }
    return taken;
}

void RowBuffer::clear()
{
    // Swapped out under the lock and freed when this function returns, after the lock is gone.
    std::deque<SharedLines> gone;
    {
        std::lock_guard lock(mutex_);
        gone.swap(reads_);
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
