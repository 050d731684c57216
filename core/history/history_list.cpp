/*
 * Keeps the entries in one vector with an optional anchor index into it; add, remove_flagged and
 * clear drop the anchor because they move or remove rows, while append leaves existing indices as
 * they were and so keeps it.
 */
#include "core/history/history_list.hpp"

#include <algorithm>
#include <utility>

namespace kelvo {

void HistoryList::add(std::string text)
{
    // Removing the earlier copy before appending keeps each sent text once: [a, b, c] plus b gives
    // [a, c, b].
    const auto same =
        std::find_if(entries_.begin(), entries_.end(), [&](const HistoryEntry& e) { return e.text == text; });
    if (same != entries_.end())
        entries_.erase(same);
    entries_.push_back(HistoryEntry{std::move(text), false});
    for (HistoryEntry& e : entries_)
        e.selected = false;
    anchor_.reset();
}

void HistoryList::select(int index, bool control, bool shift)
{
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return;
    const auto row = static_cast<std::size_t>(index);
    // Shift with no anchor falls through to the Ctrl or plain branch below. Example: anchor 2 and
    // a Shift press on row 5 select rows 2 to 5, and the anchor stays 2.
    if (shift && anchor_) {
        // The anchor always names an entry: every removal drops it and loads only append.
        const std::size_t low = std::min(*anchor_, row);
        const std::size_t high = std::max(*anchor_, row);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const bool inside = i >= low && i <= high;
            if (inside)
                entries_[i].selected = true;
            else if (!control)
                entries_[i].selected = false;
        }
    } else if (control) {
        // Other rows are left alone, so the anchor can end up on a row that is not selected.
        entries_[row].selected = !entries_[row].selected;
        anchor_ = row;
    } else {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            entries_[i].selected = i == row;
        anchor_ = row;
    }
}

const HistoryEntry* HistoryList::first_selected() const
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [](const HistoryEntry& e) { return e.selected; });
    return it == entries_.end() ? nullptr : &*it;
}

void HistoryList::remove_flagged()
{
    std::erase_if(entries_, [](const HistoryEntry& e) { return e.selected; });
    anchor_.reset();
}

void HistoryList::clear()
{
    entries_.clear();
    anchor_.reset();
}

void HistoryList::append(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        entries_.push_back(HistoryEntry{text, false});
}

} // namespace kelvo
