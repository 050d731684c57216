#pragma once
// The log view on the controller side: the chip choice, which decides how the worker cuts the
// board's stream and which channels the TAG FILTER lists, the TAG FILTER itself, Clear Log, the
// log's counts, and the rows each poll tick moves into the view. The selection and scrolling
// live in LogSelection.

#include <QStringListModel>

#include <functional>
#include <memory>

#include "app/controller/controller_feature.hpp"
#include "app/log_view/log_selection.hpp"
#include "app/log_view/log_view.hpp"
#include "app/serial/row_buffer.hpp"

namespace kelvo {

class LogViewControl : public ControllerFeature {
public:
    // `rows` is the buffer the worker fills, emptied by Clear Log. `chip_changed` tells the
    // other features of a new chip, after the TAG FILTER was rebuilt and before the log is
    // filtered again.
    LogViewControl(ControllerContext& context, std::shared_ptr<RowBuffer> rows,
                   std::function<void(ChipId)> chip_changed);

    // Start-up, in this order: the chip choices; the start chip, from the chip choice that the
    // settings and the command line left, with the window title; the log's rows; the TAG
    // FILTER of the start chip.
    void show_chip_choices();
    void start_with_chosen_chip();
    void show_log();
    void show_tag_filter();

    // clear_log, chip_selected, tag_filter_toggled and the log selection's callbacks.
    void install_handlers() override;

    // The poll tick's last step with rows: what the worker delivered goes through the display
    // backlog into the view. A tick that brought no rows and has none waiting leaves the view
    // and its texts alone.
    void show_rows(RowBuffer::Taken taken);

    void on_chip_selected(int position);
    void on_clear_log();
    // After the rows shown changed as a whole: no selection, the auto-scroll text, the count.
    void refresh_log_counts();

    ChipId chip() const { return chip_; }
    LogView& view() { return view_; }

private:
    ControllerContext& context_;
    std::shared_ptr<RowBuffer> rows_;
    std::function<void(ChipId)> chip_changed_;
    ChipId chip_ = 0;
    QStringListModel chip_list_;
    LogView view_;
    LogSelection selection_{context_.state, view_, context_.desktop};
};

} // namespace kelvo
