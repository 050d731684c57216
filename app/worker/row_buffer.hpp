#pragma once
// The rows waiting for the log view, shared by the serial worker (which appends a read's lines
// at a time) and the UI thread (which takes them on its poll tick). The buffer keeps its own
// lock: neither side ever sees the queue unlocked, and neither holds the lock longer than one
// append or the bookkeeping of one take.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "app/worker/read_lines.hpp"

namespace kelvo {

struct LogRow {
    std::string prefix;
    std::string time_text; // "hh:mm:ss.mmm", or empty while time-stamping is off
    std::string text;
    std::uint8_t channel = 0;
};

class RowBuffer {
public:
    // The rows kept waiting for the view at most: a dozen full ticks of the view, so that only
    // a view that falls far behind loses rows, and then the oldest, counted as dropped.
    static constexpr std::uint64_t default_waiting_row_limit = 100000;

    explicit RowBuffer(std::uint64_t row_limit = default_waiting_row_limit) : limit_(row_limit) {}

    RowBuffer(const RowBuffer&) = delete;
    RowBuffer& operator=(const RowBuffer&) = delete;

    // Appends every line of `read` as a row at the back and trims the front to the row limit,
    // counting the trimmed rows as dropped. The read is kept as it is, not copied.
    void push(SharedLines read);

    struct Taken {
        std::vector<LogRow> rows;
        std::uint64_t dropped = 0; // rows trimmed since the last take
    };
    // Takes up to `max` rows from the front together with the dropped count, which starts
    // again from zero. The rows' texts are made here, on the taking thread.
    Taken take(std::size_t max = std::numeric_limits<std::size_t>::max());

    // Forgets every queued row and the dropped count.
    void clear();

    // Queued rows plus the dropped count: every row pushed since the last take or clear.
    std::uint64_t pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<SharedLines> reads_;
    std::size_t front_gone_ = 0; // lines of the front read already taken or trimmed
    std::uint64_t size_ = 0;     // rows queued
    const std::uint64_t limit_;
    std::uint64_t dropped_ = 0;
};

} // namespace kelvo
