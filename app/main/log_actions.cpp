// Chip selection, Clear Log, the log counts and the command line's Enter.
#include "app/main/controller.hpp"

namespace kelvo {

void Controller::on_chip_selected(int position)
{
    const ChipId chip = position >= 0 && position < static_cast<int>(chip_count)
                            ? chip_display_order[static_cast<std::size_t>(position)]
                            : ChipId{0};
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

void Controller::clear_log_selection()
{
    log_view_.anchor() = LogPosition{};
    state_.set_sel_start_row(-1);
    state_.set_sel_end_row(-1);
}

void Controller::show_autoscroll_text()
{
    state_.set_autoscroll(log_view_.backlog().following());
    state_.set_autoscroll_text(log_view_.autoscroll_status_text());
}

void Controller::refresh_log_counts()
{
    clear_log_selection();
    log_view_.backlog().selection_hold = false;
    show_autoscroll_text();
    state_.set_line_count(static_cast<int>(log_view_.model()->size()));
}

void Controller::on_clear_log()
{
    log_view_.clear();
    {
        std::lock_guard lock(rows_->mutex);
        rows_->rows.clear();
        rows_->dropped = 0;
    }
    state_.set_line_count(0);
    clear_log_selection();
    show_autoscroll_text();
}

void Controller::on_send_command()
{
    if (!send_gate())
        return;
    const QString text = state_.command_text();
    send(command::SendLine{text.toStdString()});
    if (!text.isEmpty())
        state_.set_command_text({});
}

} // namespace kelvo
