#pragma once
// An unbounded first-in-first-out channel between two threads. Sending never blocks; a send
// fails once the receiving end is gone, which is how the worker learns that a sink was
// dropped. The receiver can poll, wait with a time-out, or take everything at once; a
// receiver that sleeps in poll() can ask for a descriptor that turns readable on each send.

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

#include <sys/eventfd.h>
#include <unistd.h>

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
    // An eventfd written on every send and when the last sender goes; -1 until asked for.
    // It lives as long as the state, so a sender never writes to a closed or reused number.
    int wake_fd = -1;

    ChannelState() = default;
    ChannelState(const ChannelState&) = delete;
    ChannelState& operator=(const ChannelState&) = delete;
    ~ChannelState()
    {
        if (wake_fd >= 0)
            ::close(wake_fd);
    }

    bool empty() const { return head == queue.size(); }

    // Called after the lock is released: the number never changes once set.
    void wake(int fd) const
    {
        if (fd >= 0)
            (void)::eventfd_write(fd, 1);
    }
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
        return deliver([&](std::vector<T>& queue) { queue.push_back(std::move(item)); });
    }

    // Sends every item of `items` in order under one lock, leaving the vector empty; false as
    // for send(), and then nothing is sent.
    bool send_all(std::vector<T>& items) const
    {
        const bool sent = deliver([&](std::vector<T>& queue) {
            queue.insert(queue.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        });
        if (sent)
            items.clear();
        return sent;
    }

    explicit operator bool() const { return state_ != nullptr; }

private:
    // Adds to the queue under the lock, then wakes the receiver's thread and its descriptor.
    template <typename Push>
    bool deliver(Push&& push) const
    {
        if (!state_)
            return false;
        int fd = -1;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->receiver_alive)
                return false;
            push(state_->queue);
            fd = state_->wake_fd;
        }
        state_->ready.notify_one();
        state_->wake(fd);
        return true;
    }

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

    // A descriptor that polls readable once something was sent (or the last sender went)
    // since the last clear_wake(); -1 when the system refuses one. Clear it before looking at
    // the queue, so nothing sent in between is missed.
    int wake_handle()
    {
        if (!state_)
            return -1;
        std::lock_guard lock(state_->mutex);
        if (state_->wake_fd < 0)
            state_->wake_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        return state_->wake_fd;
    }

    void clear_wake()
    {
        if (!state_)
            return;
        int fd = -1;
        {
            std::lock_guard lock(state_->mutex);
            fd = state_->wake_fd;
        }
        eventfd_t ignored = 0;
        if (fd >= 0)
            (void)::eventfd_read(fd, &ignored);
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
    // The last sender to go wakes a receiver that sleeps on the wake handle.
    std::weak_ptr<detail::ChannelState<T>> weak = state;
    std::shared_ptr<int> token(new int(0), [weak](int* p) {
        delete p;
        if (auto s = weak.lock()) {
            int fd = -1;
            {
                std::lock_guard lock(s->mutex);
                fd = s->wake_fd;
            }
            s->ready.notify_all();
            s->wake(fd);
        }
    });
    state->senders = token;
    return {Sender<T>(state, std::move(token)), Receiver<T>(state)};
}

} // namespace kelvo
