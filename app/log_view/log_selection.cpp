/*
 * Turns the view's row-and-column reports into a selection and an auto-scroll state. Pointer
 * presses and moves pass through log_hit_test, which clamps them into the model's rows.
 * set_log_selection then orders the two ends, writes them to AppState and sets the backlog's
 * selection_hold. The anchor lives in LogView, so trimming there can move or drop it between a
 * press and a move. Each handler ends with show_autoscroll_text, which publishes following() and
 * the status text once the backlog flags have changed, and copying reads the stored ends back from
 * AppState to slice the model's rows.
 */
#include "app/log_view/log_selection.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

#include "app/log_view/log_line_text.hpp"
#include "app/text/qt_text.hpp"

namespace kelvo {
namespace {

bool same(LogPosition a, LogPosition b) { return a.row == b.row && a.column == b.column; }
// Row first, then column: (2, 0) comes after (1, 500).
bool before(LogPosition a, LogPosition b) { return std::tie(a.row, a.column) < std::tie(b.row, b.column); }

// Caps a row length at the largest int, since positions hold int columns; shorter lengths pass
// through unchanged.
int clamp_to_int(qsizetype n) { return static_cast<int>(std::min<qsizetype>(n, std::numeric_limits<int>::max())); }

} // namespace

LogSelection::LogSelection(AppState& state, StatusLine& status, LogView& view, Desktop& desktop)
    : state_(state), status_(status), view_(view), desktop_(desktop)
{
}

void LogSelection::install_handlers()
{
    AppState::Handlers& h = state_.handlers();
    h.log_pointer_pressed = [this](int row, int column, bool shift) { on_log_pointer_pressed(row, column, shift); };
    h.log_pointer_moved = [this](int press_row, int press_column, int row, int column) {
        on_log_pointer_moved(press_row, press_column, row, column);
    };
    h.copy_selection = [this] { on_copy_selection(); };
    h.resume_autoscroll = [this] { on_resume_autoscroll(); };
    h.toggle_autoscroll = [this] { on_toggle_autoscroll(); };
    h.log_viewport_changed = [this](bool at_end, bool valid) { on_log_viewport_changed(at_end, valid); };
    h.log_scroll_event_a = [this](bool up, bool near_bottom, bool scrollable) {
        on_log_scroll(up, near_bottom, scrollable);
    };
    h.log_scroll_event_b = [this](bool up, bool near_bottom, bool scrollable) {
        on_log_scroll(up, near_bottom, scrollable);
    };
}

std::optional<LogPosition> LogSelection::log_hit_test(int row, int column) const
{
    const LogModel& model = *view_.model();
    if (model.size() == 0)
        return std::nullopt;
    if (row < 0)
        return LogPosition{0, 0};
    const std::size_t last = model.size() - 1;
    const bool below = static_cast<std::size_t>(row) > last;
    const std::size_t r = below ? last : static_cast<std::size_t>(row);
    // Example with three rows: row 7 gives row 2 at that row's full length, whatever the column;
    // row 1 with column -4 gives (1, 0).
    const int length = clamp_to_int(log_line_length(model.at(r)));
    return LogPosition{static_cast<int>(r), below ? length : std::clamp(column, 0, length)};
}

void LogSelection::set_log_selection(LogPosition a, LogPosition b)
{
    // A click without a drag lands here with both ends equal, which clears the selection and
    // releases the hold so following can resume.
    if (same(a, b)) {
        state_.set_sel_start_row(-1);
        state_.set_sel_start_col(0);
        state_.set_sel_end_row(-1);
        state_.set_sel_end_col(0);
        view_.backlog().selection_hold = false;
    } else {
        if (before(b, a))
            std::swap(a, b);
        state_.set_sel_start_row(a.row);
        state_.set_sel_start_col(a.column);
        state_.set_sel_end_row(b.row);
        state_.set_sel_end_col(b.column);
        view_.backlog().selection_hold = true;
    }
    show_autoscroll_text();
}

void LogSelection::clear_log_selection()
{
    // Leaves selection_hold to the caller, which decides whether following resumes.
    view_.anchor() = LogPosition{};
    state_.set_sel_start_row(-1);
    state_.set_sel_end_row(-1);
}

void LogSelection::show_autoscroll_text()
{
    state_.set_autoscroll(view_.backlog().following());
    state_.set_autoscroll_text(view_.autoscroll_status_text());
}

void LogSelection::on_log_pointer_pressed(int row, int column, bool shift)
{
    const std::optional<LogPosition> p = log_hit_test(row, column);
    if (!p)
        return;
    LogPosition& anchor = view_.anchor();
    // Shift extends from the kept anchor without moving it, so repeated shift-clicks all pivot on
    // the first press.
    if (shift && anchor.row >= 0) {
        set_log_selection(anchor, *p);
        return;
    }
    anchor = *p;
    set_log_selection(*p, *p);
}

void LogSelection::on_log_pointer_moved(int press_row, int press_column, int row, int column)
{
    LogPosition& anchor = view_.anchor();
    // The anchor can be missing when a press found no rows or trimming dropped the anchor's row;
    // the press position is then hit-tested again against the rows now shown.
    if (anchor.row < 0) {
        const std::optional<LogPosition> a = log_hit_test(press_row, press_column);
        if (!a)
            return;
        anchor = *a;
    }
    if (const std::optional<LogPosition> p = log_hit_test(row, column))
        set_log_selection(anchor, *p);
}

void LogSelection::on_copy_selection()
{
    const LogPosition start{state_.sel_start_row(), state_.sel_start_col()};
    const LogPosition end{state_.sel_end_row(), state_.sel_end_col()};
    // A cleared selection has row -1 at both ends; that, or an end before the start, is reported
    // as nothing selected.
    if (start.row < 0 || before(end, start)) {
        status_.show_failure(QStringLiteral("Nothing selected to copy"));
        return;
    }
    const LogModel& model = *view_.model();
    QString copied;
    qsizetype characters = 0; // as the row counts its columns, and each line feed
    for (int r = start.row; r <= end.row; ++r) {
        // Rows trimmed away since the selection was made are simply not there any more.
        if (static_cast<std::size_t>(r) >= model.size())
            break;
        if (r > start.row) {
            copied += QLatin1Char('\n');
            ++characters;
        }
        const LogLine& line = model.at(static_cast<std::size_t>(r));
        const qsizetype length = log_line_length(line);
        // Example: start (0, 3), end (1, 2), and row 0 ten characters long. Row 0 gives columns 3
        // to 10 (7), the line feed 1, and row 1 columns 0 to 2 (2), so 10 characters are reported.
        const qsizetype from = std::min<qsizetype>(r == start.row ? std::max(start.column, 0) : 0, length);
        // Clamping to at least `from` keeps the slice from going negative when the stored end
        // column lies beyond what the row now holds.
        const qsizetype to = std::clamp<qsizetype>(r == end.row ? end.column : length, from, length);
        copied += log_line_slice(line, from, to);
        characters += to - from;
        if (r == end.row)
            break; // keeps the loop finite when the end row is the largest int
    }
    if (const std::optional<Failure> error = desktop_.set_clipboard_text(copied)) {
        status_.show_failure(QStringLiteral("Copy failed: %1").arg(qs(error->text)));
        return;
    }
    status_.show(QStringLiteral("Copied %1 character(s) to clipboard").arg(characters));
}

void LogSelection::on_log_viewport_changed(bool at_end, bool valid)
{
    DisplayBacklog& b = view_.backlog();
    // A pause the user asked for survives pointer releases; otherwise an invalid report counts as
    // being at the end.
    if (!b.paused_by_user)
        b.autoscroll = valid ? at_end : true;
    show_autoscroll_text();
}

void LogSelection::on_log_scroll(bool moved_up, bool near_bottom, bool scrollable)
{
    DisplayBacklog& b = view_.backlog();
    // A view too short to scroll always follows; otherwise only a downward move that ends near the
    // bottom follows.
    b.autoscroll = scrollable ? !moved_up && near_bottom : true;
    // Reaching the end by scrolling resumes even a pause the user asked for.
    if (b.autoscroll)
        b.paused_by_user = false;
    show_autoscroll_text();
}

void LogSelection::on_resume_autoscroll()
{
    DisplayBacklog& b = view_.backlog();
    b.autoscroll = true;
    b.paused_by_user = false;
    b.selection_hold = false;
    clear_log_selection();
    show_autoscroll_text();
}

void LogSelection::on_toggle_autoscroll()
{
    DisplayBacklog& b = view_.backlog();
    // When following is off only because of a selection, toggling clears the selection and resumes
    // instead of pausing.
    if (b.following()) {
        b.autoscroll = false;
        b.paused_by_user = true;
    } else {
        b.selection_hold = false;
        b.autoscroll = true;
        b.paused_by_user = false;
        clear_log_selection();
    }
    show_autoscroll_text();
}

} // namespace kelvo
