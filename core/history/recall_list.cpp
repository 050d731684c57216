/*
 * Keeps a deque of at most twenty entries; add drops the oldest when full and parks the cursor one
 * past the newest, where navigate treats the user as not walking yet.
 */
#include "core/history/recall_list.hpp"

namespace kelvo {

void RecallList::add(const std::string& text)
{
    if (entries_.empty() || entries_.back() != text) {
        if (entries_.size() == capacity)
            entries_.pop_front();
        entries_.push_back(text);
    }
    cursor_ = entries_.size();
}

std::optional<std::string> RecallList::navigate(bool up)
{
    if (entries_.empty())
        return std::nullopt;
    if (up) {
        if (cursor_ > 0)
            --cursor_;
    } else {
        // Down from that parked position gives nothing; at the newest entry it gives the newest
        // again.
        if (cursor_ >= entries_.size())
            return std::nullopt;
        if (cursor_ + 1 < entries_.size())
            ++cursor_;
    }
    return entries_[cursor_];
}

} // namespace kelvo
