#pragma once
// The short list of recently sent commands that Up and Down walk through in the command
// field: at most 20, oldest first, never the same command twice in a row.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace kelvo {

class RecallList {
public:
    static constexpr std::size_t capacity = 20;

    // Records a sent command (unless it repeats the newest one) and puts the cursor after
    // the newest entry, so that the next Up shows the newest command.
    void add(const std::string& text);

    // Moves the cursor one entry towards the oldest (up) or the newest (down) and gives the
    // entry it then stands on. Up stops at the oldest entry and Down at the newest; Down
    // before any Up since the last send, or an empty list, gives nothing.
    std::optional<std::string> navigate(bool up);

    const std::deque<std::string>& entries() const { return entries_; }
    // entries().size() when the user has not walked since the last send.
    std::size_t cursor() const { return cursor_; }

private:
    std::deque<std::string> entries_;
    std::size_t cursor_ = 0;
};

} // namespace kelvo
