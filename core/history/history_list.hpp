#pragma once
// The HISTORY list: every distinct command sent, most recent last, plus what was loaded
// from files, with the rows the user has highlighted by plain, Ctrl and Shift presses.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

// The most entries loading may bring the list to. Far beyond what anyone types, it keeps a
// list rebuilt on every send small enough that sending never stalls the window, however
// often a file is loaded again.
inline constexpr std::size_t max_history_entries = 100000;

struct HistoryEntry {
    std::string text; // exactly as sent or loaded
    bool selected = false;

    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

class HistoryList {
public:
    // A sent command: an earlier entry with the same text moves to the end. Every selection
    // and the range anchor are dropped.
    void add(std::string text);

    // A press on row `index` (ignored outside the list): Shift with an anchor selects the
    // range from the anchor (Ctrl keeps the rows outside it as they are, the anchor stays);
    // Ctrl alone toggles the row; a plain press selects only the row. Ctrl and plain presses
    // move the anchor to the row.
    void select(int index, bool control, bool shift);

    // The first highlighted entry in list order, or null.
    const HistoryEntry* first_selected() const;

    // Removes every highlighted entry, keeping the order of the rest; drops the anchor.
    void remove_flagged();
    // Removes every entry; drops the anchor.
    void clear();
    // Appends loaded commands as they are: no merging of duplicates, selections and the
    // anchor stay.
    void append(const std::vector<std::string>& texts);

    const std::vector<HistoryEntry>& entries() const { return entries_; }
    std::optional<std::size_t> anchor() const { return anchor_; }

private:
    std::vector<HistoryEntry> entries_;
    std::optional<std::size_t> anchor_;
};

} // namespace kelvo
