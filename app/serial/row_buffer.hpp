#pragma once
// The rows waiting for the log view, shared by the serial worker (which appends a read's rows
// at a time) and the UI thread (which takes them on its poll tick). The buffer keeps its own
// lock: neither side ever sees the queue unlocked, and neither holds the lock longer than one
// append or one take.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace kelvo {

struct LogRow {
    std::string prefix;
    std::string time_text; // "hh:mm:ss.mmm", or empty while time-stamping is off
    std::string text;
    std::uint8_t channel = 0;
};

class RowBuffer {
public:
    explicit RowBuffer(std::uint64_t row_limit = 100000) : limit_(row_limit) {}

    RowBuffer(const RowBuffer&) = delete;
    RowBuffer& operator=(const RowBuffer&) = delete;

    // Moves the rows of `batch` to the back (leaving it empty) and trims the front to the row
    // limit, counting the trimmed rows as dropped.
    void push(std::vector<LogRow>& batch);

    struct Taken {
        std::vector<LogRow> rows;
        std::uint64_t dropped = 0; // rows trimmed since the last take
    };
    // Takes up to `max` rows from the front together with the dropped count, which starts
    // again from zero.
    Taken take(std::size_t max = std::numeric_limits<std::size_t>::max());

    // Forgets every queued row and the dropped count.
    void clear();

    // Queued rows plus the dropped count: every row pushed since the last take or clear.
    std::uint64_t pending() const;

private:
    // Rows live in chunks of fixed capacity, and emptied chunks are kept for reuse: once a
    // stream has run for a moment, a push allocates nothing. (The worker allocating a large
    // block per read made the allocator merge, on the worker's time, every small block the
    // window's thread had freed.)
    mutable std::mutex mutex_;
    std::deque<std::vector<LogRow>> chunks_;
    std::vector<std::vector<LogRow>> emptied_;
    std::size_t front_gone_ = 0; // rows of the front chunk already taken or trimmed
    std::uint64_t size_ = 0;     // rows queued
    const std::uint64_t limit_;
    std::uint64_t dropped_ = 0;
};

} // namespace kelvo
