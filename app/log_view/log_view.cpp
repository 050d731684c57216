/*
 * Keeps the ring, the model and the display backlog in step on the UI thread. take_rows feeds the
 * backlog, moves rows into the ring and their visible part into the model, then trims both so the
 * ring's visible rows still equal the model's. refilter and clear rebuild that match wholesale,
 * and the TAG FILTER flags, indexed by core column, decide visibility.
 */
#include "app/log_view/log_view.hpp"

#include <algorithm>

#include "app/text/qt_text.hpp"

namespace kelvo {

LogView::LogView() = default;

void LogView::tag_filter_for_chip(ChipId chip)
{
    std::vector<TagFilterEntry> entries;
    // One flag per text channel, all on, in the same order as the TAG FILTER entries, so an
    // entry's index is its flag's index.
    flags_.clear();
    for (const ChannelDescriptor& row : chip_channel_table(chip)) {
        if (row.kind != ChannelKind::Text)
            continue;
        entries.push_back({qs(row.name), true});
        flags_.push_back(true);
    }
    tag_model_.set_entries(std::move(entries));
}

void LogView::toggle_tag(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < flags_.size()) {
        const auto i = static_cast<std::size_t>(index);
        flags_[i] = !flags_[i];
        tag_model_.set_enabled(index, flags_[i]);
    }
    refilter();
}

bool LogView::visible_channel(int channel) const
{
    const auto column = core_column(chip_, static_cast<std::uint8_t>(channel & 0xFF));
    // A channel is hidden only when it maps to a known column whose flag is off; a channel with no
    // column, or with a column past the flags, always shows.
    return !(column && *column < flags_.size() && !flags_[*column]);
}

void LogView::refilter()
{
    std::deque<LogLine> shown;
    for (const LogLine& line : ring_)
        if (visible(line))
            shown.push_back(line);
    model_.replace_rows(std::move(shown));
}

const QString& LogView::SharedText::get(const std::string& source)
{
    // Only a differing source is converted again; an equal one returns the stored QString, whose
    // copies share its data.
    if (source != utf8) {
        utf8 = source;
        text = qs(source);
    }
    return text;
}

LogLine LogView::to_line(LogRow&& row)
{
    // Every row of a channel carries the same prefix, and every row of a read batch the same
    // time: share one copy of each text instead of one per row.
    const QString& prefix = prefixes_[row.channel & 7U].get(row.prefix);
    return LogLine{prefix, qs(row.text), last_time_.get(row.time_text), row.channel};
}

LogLine LogView::marker_line(std::uint64_t count)
{
    return LogLine{
        {},
        QStringLiteral("----- %1 lines not shown: display backlog full (file log unaffected) -----").arg(count),
        {},
        0};
}

bool LogView::take_rows(std::vector<LogRow> rows, std::uint64_t dropped, int row_count)
{
    DisplayBacklog& b = backlog_;
    b.not_shown += dropped;
    for (LogRow& row : rows)
        b.rows.push_back(std::move(row));
    // Example: 99,000 waiting plus 3,000 new leaves 102,000; the oldest 2,000 are erased and added
    // to not_shown, so the next marker reports them.
    if (b.rows.size() > max_backlog) {
        const std::size_t over = b.rows.size() - max_backlog;
        b.rows.erase(b.rows.begin(), b.rows.begin() + static_cast<std::ptrdiff_t>(over));
        b.not_shown += over;
    }

    const auto row_limit = static_cast<std::size_t>(std::clamp(row_count, 1, static_cast<int>(max_view_rows)));
    std::size_t room = row_limit > model_.size() ? row_limit - model_.size() : 0;
    std::uint64_t marker = 0;
    std::vector<LogLine> taken;

    // Following takes up to 8,000 of the oldest rows whatever the room, reports every earlier drop
    // in one marker, and leaves the limit to append_and_trim.
    if (b.following()) {
        const std::size_t n = std::min(b.rows.size(), max_rows_per_tick);
        taken.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            taken.push_back(to_line(std::move(b.rows[i])));
        b.rows.erase(b.rows.begin(), b.rows.begin() + static_cast<std::ptrdiff_t>(n));
        marker = b.not_shown;
        b.not_shown = 0;
    } else {
        bool take_nothing = false;
        // While paused, a marker is placed only if the model has room, and it uses one slot.
        // Otherwise no row is taken either, so the marker stays ahead of the rows that came after
        // the drop.
        if (b.not_shown > 0) {
            if (model_.size() < row_limit) {
                marker = b.not_shown;
                b.not_shown = 0;
                --room;
            } else {
                take_nothing = true; // the marker waits for room
            }
        }
        if (!take_nothing) {
            std::size_t walked = 0;
            while (walked < b.rows.size() && walked < max_rows_per_tick) {
                // Hidden rows cost no room: they go to the ring only, so a paused view keeps
                // draining rows the filter hides.
                if (visible_channel(b.rows[walked].channel)) {
                    if (room == 0)
                        break;
                    --room;
                }
                taken.push_back(to_line(std::move(b.rows[walked])));
                ++walked;
            }
            b.rows.erase(b.rows.begin(), b.rows.begin() + static_cast<std::ptrdiff_t>(walked));
        }
    }

    if (marker == 0 && taken.empty())
        return false;

    std::vector<LogLine> shown;
    shown.reserve(taken.size() + 1);
    if (marker > 0) {
        LogLine m = marker_line(marker);
        ring_.push_back(m);
        shown.push_back(std::move(m));
    }
    for (LogLine& line : taken) {
        ring_.push_back(line);
        if (visible(line))
            shown.push_back(std::move(line));
    }
    const std::size_t excess = model_.append_and_trim(std::move(shown), row_limit);
    // Rows trimmed from the model are trimmed from the ring's front too, and the anchor moves up
    // by the same count: anchor row 10 with 4 trimmed becomes 6, while with 12 trimmed it is
    // dropped.
    if (excess > 0) {
        trim_ring_front(excess);
        if (anchor_.row >= 0) {
            anchor_.row -= static_cast<int>(excess);
            if (anchor_.row < 0)
                anchor_ = LogPosition{};
        }
    }
    trim_hidden();
    return true;
}

void LogView::trim_ring_front(std::size_t visible_excess)
{
    while (!ring_.empty() && visible_excess > 0) {
        if (visible(ring_.front()))
            --visible_excess;
        ring_.pop_front();
    }
    // Hidden rows left in front of the new first visible row go as well, so the ring starts at the
    // model's first row.
    while (!ring_.empty() && !visible(ring_.front()))
        ring_.pop_front();
}

void LogView::trim_hidden()
{
    std::size_t hidden = ring_.size() - model_.size();
    // Example: 100,001 hidden rows drops the oldest 50,001 of them, keeping 50,000; every visible
    // row is kept.
    if (hidden <= max_hidden_rows)
        return;
    std::size_t to_drop = hidden - hidden_rows_kept;
    std::deque<LogLine> kept;
    for (LogLine& line : ring_) {
        if (to_drop > 0 && !visible(line)) {
            --to_drop;
            continue;
        }
        kept.push_back(std::move(line));
    }
    ring_ = std::move(kept);
}

QString LogView::autoscroll_status_text() const
{
    if (backlog_.following())
        return QStringLiteral("Auto-scroll: ON");
    const std::uint64_t n = backlog_.rows.size() + backlog_.not_shown;
    if (n == 0)
        return QStringLiteral("Auto-scroll: paused (click to resume)");
    return QStringLiteral("Auto-scroll: paused, %1 new line%2 (click to show)").arg(n).arg(n == 1 ? "" : "s");
}

void LogView::clear()
{
    ring_.clear();
    model_.replace_rows({});
    backlog_ = DisplayBacklog{};
    anchor_ = LogPosition{};
}

} // namespace kelvo
