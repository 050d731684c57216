#pragma once
// An unbounded first-in-first-out channel between two threads. Sending never blocks; a send
// fails once the receiving end is gone, which is how the worker learns that a sink was
// dropped. The receiver can poll, wait with a time-out, or take everything at once.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kelvo {

namespace detail {
// The queue is a vector read from `head` on: a batch send appends to it in one go, a drain
// takes it whole, and its storage goes back and forth between the queue and `spare`, so a
// steady stream of batches allocates nothing once the vectors have grown.
template <typename T>
struct ChannelState {
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<T> queue;
    std::size_t head = 0; // items before it were received one at a time
    std::vector<T> spare; // emptied storage of an earlier drain
    bool receiver_alive = true;
    // Expires when the last sender is gone.
    std::weak_ptr<void> senders;

    bool empty() const { return head == queue.size(); }
};
} // namespace detail

template <typename T>
class Receiver;

template <typename T>
class Sender {
public:
    Sender() = default;
    Sender(std::shared_ptr<detail::ChannelState<T>> state, std::shared_ptr<void> token)
        : state_(std::move(state)), token_(std::move(token))
    {
    }

    // False when there is no channel or its receiving end is gone; the item is then dropped.
    bool send(T item) const
    {
        if (!state_)
            return false;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->receiver_alive)
                return false;
            state_->queue.push_back(std::move(item));
        }
        state_->ready.notify_one();
        return true;
    }

    // Sends every item of `items` in order under one lock, leaving the vector empty; false as
    // for send(), and then nothing is sent.
    bool send_all(std::vector<T>& items) const
    {
        if (!state_)
            return false;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->receiver_alive)
                return false;
            state_->queue.insert(state_->queue.end(), std::make_move_iterator(items.begin()),
                                 std::make_move_iterator(items.end()));
        }
        items.clear();
        state_->ready.notify_one();
        return true;
    }

    explicit operator bool() const { return state_ != nullptr; }

private:
    std::shared_ptr<detail::ChannelState<T>> state_;
    std::shared_ptr<void> token_; // shared by every copy, so the receiver sees the last one go
};

template <typename T>
class Receiver {
public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept
    {
        if (this != &other) {
            close();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() { close(); }

    std::optional<T> try_receive()
    {
        if (!state_)
            return std::nullopt;
        std::lock_guard lock(state_->mutex);
        return pop_locked();
    }

    // Waits at most `timeout` for an item.
    template <typename Rep, typename Period>
    std::optional<T> receive_for(std::chrono::duration<Rep, Period> timeout)
    {
        if (!state_)
            return std::nullopt;
        std::unique_lock lock(state_->mutex);
        state_->ready.wait_for(lock, timeout, [&] { return !state_->empty(); });
        return pop_locked();
    }

    // Moves the queued items, at most `max` of them, to the back of `out`; returns how many.
    std::size_t drain(std::vector<T>& out, std::size_t max = std::numeric_limits<std::size_t>::max())
    {
        if (!state_)
            return 0;
        std::vector<T> taken;
        std::size_t head = 0;
        {
            std::lock_guard lock(state_->mutex);
            detail::ChannelState<T>& s = *state_;
            if (s.empty())
                return 0;
            if (s.queue.size() - s.head > max) {
                // Only the front: it moves out under the lock, the rest stays queued.
                const auto from = s.queue.begin() + static_cast<std::ptrdiff_t>(s.head);
                out.reserve(out.size() + max);
                out.insert(out.end(), std::make_move_iterator(from),
                           std::make_move_iterator(from + static_cast<std::ptrdiff_t>(max)));
                s.head += max;
                compact_locked();
                return max;
            }
            taken.swap(s.queue);
            s.queue.swap(s.spare);
            head = std::exchange(s.head, 0);
        }
        // The items move; their storage stays with the channel, so the sender never has to
        // grow a queue again.
        const std::size_t n = taken.size() - head;
        out.reserve(out.size() + n);
        out.insert(out.end(), std::make_move_iterator(taken.begin() + static_cast<std::ptrdiff_t>(head)),
                   std::make_move_iterator(taken.end()));
        // Hand the larger storage back for the sender's next batches.
        taken.clear();
        std::lock_guard lock(state_->mutex);
        if (taken.capacity() > state_->spare.capacity())
            state_->spare.swap(taken);
        return n;
    }

    // True once every sender is gone and nothing more can arrive.
    bool senders_gone() const
    {
        if (!state_)
            return true;
        std::lock_guard lock(state_->mutex);
        return state_->senders.expired() && state_->empty();
    }

    // Drops the receiving end: later sends fail and queued items are released.
    void close()
    {
        if (!state_)
            return;
        std::vector<T> dropped;
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            dropped.swap(state_->queue);
            state_->head = 0;
            state_->spare = {};
        }
        state_.reset();
    }

private:
    std::optional<T> pop_locked()
    {
        detail::ChannelState<T>& s = *state_;
        if (s.empty())
            return std::nullopt;
        T item = std::move(s.queue[s.head++]);
        compact_locked();
        return item;
    }

    // A receiver that takes part of the queue while more keeps coming: drop the taken front
    // now and then, so the vector does not grow with items already gone.
    void compact_locked()
    {
        detail::ChannelState<T>& s = *state_;
        if (s.empty()) {
            s.queue.clear();
            s.head = 0;
        } else if (s.head >= 64 && s.head * 2 >= s.queue.size()) {
            s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(s.head));
            s.head = 0;
        }
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel()
{
    auto state = std::make_shared<detail::ChannelState<T>>();
    auto token = std::make_shared<int>(0);
    state->senders = token;
    return {Sender<T>(state, std::move(token)), Receiver<T>(state)};
}

} // namespace kelvo
