#pragma once
// The controller's side of the log view's pointer, keys and scrolling: the selection as
// character positions in the rows shown, copying it, and the auto-scroll state with its
// status text. The view only reports positions and scroll states; everything is decided
// here and written back to AppState, on the UI thread.

#include <optional>

#include "app/log_view/log_view.hpp"
#include "app/desktop/desktop.hpp"
#include "app/feature/status_line.hpp"
#include "app/state/app_state.hpp"

namespace kelvo {

class LogSelection {
public:
    LogSelection(AppState& state, StatusLine& status, LogView& view, Desktop& desktop);

    // Installs the handlers of the log view's callbacks.
    void install_handlers();

    // A position the view estimated, moved inside the rows shown: above the first row gives
    // (0, 0), below the last row the end of the last row; otherwise the column is clamped
    // to the row's text. None while no row is shown.
    std::optional<LogPosition> log_hit_test(int row, int column) const;

    // Stores the selection between two positions in either order; equal positions mean no
    // selection. A selection holds the view where it is.
    void set_log_selection(LogPosition a, LogPosition b);

    // Drops the anchor and the selected rows (the columns keep their values).
    void clear_log_selection();
    // Publishes whether the view follows and the auto-scroll status text.
    void show_autoscroll_text();

    void on_log_pointer_pressed(int row, int column, bool shift);
    void on_log_pointer_moved(int press_row, int press_column, int row, int column);
    void on_copy_selection();
    // The view's position report after a pointer release.
    void on_log_viewport_changed(bool at_end, bool valid);
    // The view's scroll reports (offset changed, or a navigation key): both act alike.
    void on_log_scroll(bool moved_up, bool near_bottom, bool scrollable);
    void on_resume_autoscroll();
    void on_toggle_autoscroll();

private:
    AppState& state_;
    StatusLine& status_;
    LogView& view_;
    Desktop& desktop_;
};

} // namespace kelvo
