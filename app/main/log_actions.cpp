// Chip selection, Clear Log and the log counts. The log view's selection and scrolling live in
// LogSelection, the command field and its history in CommandEntry.
#include "app/main/controller.hpp"

namespace kelvo {

void Controller::on_chip_selected(int position)
{
    const ChipId chip = chip_at_display_position(position);
    if (chip == chip_)
        return;
    chip_ = chip;
    send(command::SetChip{chip});
    log_view_.set_chip(chip);
    log_view_.tag_filter_for_chip(chip);
    for (auto& feature : features_)
        feature->on_chip_changed(chip);
    log_view_.refilter();
    refresh_log_counts();
    state_.set_window_title(format_window_title(chip, state_.connected(), selected_port_name()));
}

void Controller::refresh_log_counts()
{
    log_selection_.clear_log_selection();
    log_view_.backlog().selection_hold = false;
    log_selection_.show_autoscroll_text();
    state_.set_line_count(static_cast<int>(log_view_.model()->size()));
}

void Controller::on_clear_log()
{
    log_view_.clear();
    rows_->clear();
    state_.set_line_count(0);
    log_selection_.clear_log_selection();
    log_selection_.show_autoscroll_text();
}

} // namespace kelvo
