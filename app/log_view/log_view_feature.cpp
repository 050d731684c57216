/*
 * Serves the log view like LogViewControl but without owning the chip: on_chip_changed receives
 * each new chip and rebuilds the flags, the TAG FILTER and the model. show_log publishes both
 * models at once, and poll ticks, Clear Log and TAG FILTER toggles follow the same steps as there.
 */
#include "app/log_view/log_view_feature.hpp"

namespace kelvo {

LogViewFeature::LogViewFeature(ControllerContext& context, std::shared_ptr<RowBuffer> rows)
    : context_(context), rows_(std::move(rows))
{
}

void LogViewFeature::show_log()
{
    context_.state.set_log_rows(view_.model());
    context_.state.set_tag_filter_rows(view_.tag_model());
}

void LogViewFeature::on_chip_changed(ChipId chip)
{
    view_.set_chip(chip);
    view_.tag_filter_for_chip(chip);
    // The refilter follows the rebuilt flags, which all start on, so no text channel stays hidden
    // after a chip change.
    view_.refilter();
    refresh_log_counts();
}

void LogViewFeature::install_handlers()
{
    AppState::Handlers& h = context_.state.handlers();
    h.clear_log = [this] { on_clear_log(); };
    h.tag_filter_toggled = [this](int index) {
        view_.toggle_tag(index);
        refresh_log_counts();
    };
    selection_.install_handlers();
}

void LogViewFeature::show_rows(RowBuffer::Taken taken)
{
    AppState& s = context_.state;
    const DisplayBacklog& backlog = view_.backlog();
    if (taken.rows.empty() && taken.dropped == 0 && backlog.rows.empty() && backlog.not_shown == 0)
        return;
    // Taken before take_rows changes the backlog, so a tick that began paused refreshes the
    // waiting-line count.
    const bool was_following = backlog.following();
    const bool touched = view_.take_rows(std::move(taken.rows), taken.dropped, s.row_count());
    if (!was_following)
        s.set_autoscroll_text(view_.autoscroll_status_text());
    if (touched)
        s.set_line_count(static_cast<int>(view_.model()->size()));
}

void LogViewFeature::refresh_log_counts()
{
    selection_.clear_log_selection();
    view_.backlog().selection_hold = false;
    selection_.show_autoscroll_text();
    context_.state.set_line_count(static_cast<int>(view_.model()->size()));
}

void LogViewFeature::on_clear_log()
{
    view_.clear();
    rows_->clear();
    context_.state.set_line_count(0);
    selection_.clear_log_selection();
    selection_.show_autoscroll_text();
}

} // namespace kelvo
