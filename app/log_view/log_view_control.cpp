/*
 * Wires the chip choice, the TAG FILTER, Clear Log and each poll tick's rows to one LogView and
 * its LogSelection, publishing their models and counts through AppState. A chip change reaches the
 * worker first, then the view's filter, the other features and a single refilter.
 */
#include "app/log_view/log_view_control.hpp"

#include "app/window/window_title.hpp"

namespace kelvo {

LogViewControl::LogViewControl(ControllerContext& context, std::shared_ptr<RowBuffer> rows,
                               std::function<void(ChipId)> chip_changed)
    : context_(context), rows_(std::move(rows)), chip_changed_(std::move(chip_changed))
{
}

void LogViewControl::show_chip_choices()
{
    QStringList chips;
    for (ChipId id : chip_display_order)
        chips << QString::fromUtf8(chip_name(id).data(), static_cast<qsizetype>(chip_name(id).size()));
    chip_list_.setStringList(chips);
    context_.state.set_chip_list(&chip_list_);
}

void LogViewControl::start_with_chosen_chip()
{
    chip_ = chip_at_display_position(context_.state.chip_index());
    // The title starts unconnected, with no port name.
    context_.state.set_window_title(format_window_title(chip_, false, {}));
}

void LogViewControl::show_log() { context_.state.set_log_rows(view_.model()); }

void LogViewControl::show_tag_filter()
{
    view_.set_chip(chip_);
    view_.tag_filter_for_chip(chip_);
    context_.state.set_tag_filter_rows(view_.tag_model());
}

void LogViewControl::install_handlers()
{
    AppState::Handlers& h = context_.state.handlers();
    h.clear_log = [this] { on_clear_log(); };
    h.chip_selected = [this](int position) { on_chip_selected(position); };
    h.tag_filter_toggled = [this](int index) {
        view_.toggle_tag(index);
        refresh_log_counts();
    };
    selection_.install_handlers();
}

void LogViewControl::show_rows(RowBuffer::Taken taken)
{
    AppState& s = context_.state;
    const DisplayBacklog& backlog = view_.backlog();
    if (taken.rows.empty() && taken.dropped == 0 && backlog.rows.empty() && backlog.not_shown == 0)
        return;
    // Read before take_rows changes the backlog: a paused view's text counts waiting lines, so it
    // is refreshed after every tick that began paused.
    const bool was_following = backlog.following();
    const bool touched = view_.take_rows(std::move(taken.rows), taken.dropped, s.row_count());
    if (!was_following)
        s.set_autoscroll_text(view_.autoscroll_status_text());
    if (touched)
        s.set_line_count(static_cast<int>(view_.model()->size()));
}

void LogViewControl::on_chip_selected(int position)
{
    const ChipId chip = chip_at_display_position(position);
    // Choosing the chip already in use keeps the log and the selection as they are.
    if (chip == chip_)
        return;
    chip_ = chip;
    context_.send(command::SetChip{chip});
    view_.set_chip(chip);
    view_.tag_filter_for_chip(chip);
    if (chip_changed_)
        chip_changed_(chip);
    // Refiltering comes after the flags were rebuilt for the new chip, so every text channel is
    // shown again.
    view_.refilter();
    refresh_log_counts();
    AppState& s = context_.state;
    s.set_window_title(format_window_title(chip, s.connected(), context_.selected_port_name()));
}

void LogViewControl::refresh_log_counts()
{
    // A reset leaves the stored rows pointing at other lines, so the selection and its hold are
    // dropped before the count is published.
    selection_.clear_log_selection();
    view_.backlog().selection_hold = false;
    selection_.show_autoscroll_text();
    context_.state.set_line_count(static_cast<int>(view_.model()->size()));
}

void LogViewControl::on_clear_log()
{
    view_.clear();
    // view_.clear leaves the worker's shared buffer alone; it is emptied here too, so the next
    // tick brings no rows from before the clear.
    rows_->clear();
    context_.state.set_line_count(0);
    selection_.clear_log_selection();
    selection_.show_autoscroll_text();
}

} // namespace kelvo
