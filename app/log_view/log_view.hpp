#pragma once
// Everything behind the log view on the UI thread: every row that entered the view (the
// ring, visible and hidden), the rows shown (the model), the TAG FILTER flags, and the
// display backlog of rows the worker delivered but the view has not taken yet.
//
// Invariant after every call: the rows of the ring that are visible under the current chip
// and flags are, in order, exactly the rows of the model.

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <deque>
#include <vector>

#include "app/log_view/log_line.hpp"
#include "app/log_view/log_model.hpp"
#include "app/log_view/tag_filter_model.hpp"
#include "app/worker/serial_types.hpp"
#include "core/dispatch/chip_tables.hpp"

namespace kelvo {

struct DisplayBacklog {
    std::deque<LogRow> rows;
    std::uint64_t not_shown = 0; // dropped before shown, not yet reported by a marker
    bool autoscroll = true;      // the view follows new rows
    bool paused_by_user = false; // paused by a click on the auto-scroll text
    bool selection_hold = false; // a selection is shown

    bool following() const { return autoscroll && !selection_hold; }
};

struct LogPosition {
    int row = -1;
    int column = 0;
};

class LogView {
public:
    static constexpr std::size_t max_rows_per_tick = 8000;
    static constexpr std::size_t max_backlog = 100000;
    static constexpr std::size_t max_view_rows = 50000;
    static constexpr std::size_t max_hidden_rows = 100000;
    static constexpr std::size_t hidden_rows_kept = 50000;

    LogView();

    LogModel* model() { return &model_; }
    TagFilterModel* tag_model() { return &tag_model_; }
    const std::deque<LogLine>& ring() const { return ring_; }
    DisplayBacklog& backlog() { return backlog_; }
    const DisplayBacklog& backlog() const { return backlog_; }
    LogPosition& anchor() { return anchor_; }

    // Rebuilds the flags and the TAG FILTER list for a chip: one shown entry per text channel.
    void tag_filter_for_chip(ChipId chip);
    // Flips one flag (an index outside the list changes nothing) and refilters.
    void toggle_tag(int index);
    // Rebuilds the model from the ring under the current chip and flags (one reset).
    void refilter();
    void set_chip(ChipId chip) { chip_ = chip; }
    bool visible(const LogLine& line) const { return visible_channel(line.channel); }
    bool visible_channel(int channel) const;

    // One poll tick's share: takes the rows and the worker's dropped count, feeds the backlog
    // and moves what may be shown into the view. `row_count` is the user's row limit. Returns
    // true when the view was touched (line count to be refreshed).
    bool take_rows(std::vector<LogRow> rows, std::uint64_t dropped, int row_count);

    // "Auto-scroll: ON", "... paused (click to resume)" or "... paused, N new line(s) ...".
    QString autoscroll_status_text() const;

    // Empties the ring, the model (one reset), the backlog and its counts, resets the
    // auto-scroll flags and the anchor. The shared row buffer is the caller's to empty.
    void clear();

private:
    LogLine to_line(LogRow&& row);
    static LogLine marker_line(std::uint64_t count);
    void trim_ring_front(std::size_t visible_excess);
    void trim_hidden();

    std::deque<LogLine> ring_;
    LogModel model_;
    TagFilterModel tag_model_;
    std::vector<bool> flags_;
    ChipId chip_ = 0;
    DisplayBacklog backlog_;
    LogPosition anchor_;
    // The last text converted from UTF-8, reused while the same text comes again.
    struct SharedText {
        std::string utf8;
        QString text;
        const QString& get(const std::string& source);
    };
    std::array<SharedText, 8> prefixes_;
    SharedText last_time_;
};

} // namespace kelvo
