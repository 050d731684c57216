#pragma once
// The log view on the controller side: the TAG FILTER, which lists the channels of the chip
// in use, Clear Log, the log's counts, and the rows each poll tick moves into the view. The
// selection and scrolling live in LogSelection.

#include <memory>

#include "app/feature/controller_feature.hpp"
#include "app/log_view/log_selection.hpp"
#include "app/log_view/log_view.hpp"
#include "app/worker/row_buffer.hpp"

namespace kelvo {

class LogViewFeature : public ControllerFeature {
public:
    // `rows` is the buffer the worker fills, emptied by Clear Log.
    LogViewFeature(ControllerContext& context, std::shared_ptr<RowBuffer> rows);

    // Start-up: the log's rows and the TAG FILTER.
    void show_log();

    // The TAG FILTER lists the chip's channels, every one shown; the log is filtered anew.
    void on_chip_changed(ChipId chip) override;
    // clear_log, tag_filter_toggled and the log selection's callbacks.
    void install_handlers() override;

    // The poll tick's last step with rows: what the worker delivered goes through the display
    // backlog into the view. A tick that brought no rows and has none waiting leaves the view
    // and its texts alone.
    void show_rows(RowBuffer::Taken taken);

    void on_clear_log();
    // After the rows shown changed as a whole: no selection, the auto-scroll text, the count.
    void refresh_log_counts();

    LogView& view() { return view_; }

private:
    ControllerContext& context_;
    std::shared_ptr<RowBuffer> rows_;
    LogView view_;
    LogSelection selection_{context_.state, context_.status, view_, context_.desktop};
};

} // namespace kelvo
