#pragma once
// The scope: RUN, STOP, RESET AVG and the CSV log of the scope page, the sampling of the
// worker's time-stamped lines on every poll tick and the rebuild of the plotted series on
// every tenth. Lives on the UI thread; the worker reaches it only through the time-stamped
// channel that each RUN creates.

#include <QStringListModel>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feature/controller_feature.hpp"
#include "app/scope/scope_series_model.hpp"
#include "app/worker/channel.hpp"
#include "core/scope/scope_csv_writer.hpp"
#include "core/scope/scope_run.hpp"

namespace kelvo {

class ScopeFeature : public ControllerFeature {
public:
    static constexpr std::size_t max_lines_per_tick = 50000;
    static constexpr std::uint32_t refresh_every_ticks = 10;

    // Installs the (empty) series and time-label models into AppState.
    explicit ScopeFeature(ControllerContext& context);
    ~ScopeFeature() override;

    ScopeFeature(const ScopeFeature&) = delete;
    ScopeFeature& operator=(const ScopeFeature&) = delete;

    // start_scope, stop_scope, reset_scope_average, toggle_scope_csv, abort_monitor; the
    // abort stops the scope, then hides the main window, which ends the program.
    void install_handlers() override;
    // Samples the lines that arrived since the last tick (at most 50,000) and writes their
    // CSV rows.
    void before_view(std::uint64_t now_ms) override;
    // Rebuilds the series and the time labels on every tenth tick while the scope runs.
    void after_tick(std::uint32_t tick) override;

    // A granted close request (the program ends): stops a run and closes the CSV file with
    // every row written, a pending X row too.
    void on_window_closing() override;

    bool running() const { return run_.has_value(); }

private:
    void on_scope_start();
    void on_stop_scope();
    void on_abort_monitor();
    void on_reset_scope_average();
    void on_scope_csv_toggle();
    // Ends the run; the CSV file's close error, if any.
    [[nodiscard]] std::optional<Failure> stop();
    // "Scope log error: {}": the CSV log has ended.
    void show_csv_error(const Failure& error);
    void refresh_view();
    void forget_batches();

    ControllerContext& context_;
    std::optional<ScopeRun> run_;
    Receiver<SharedLines> lines_;
    // Read batches taken from the channel, and how far their lines have been sampled: a tick
    // that reaches its limit leaves the rest for the next.
    std::vector<SharedLines> batches_;
    std::size_t next_batch_ = 0;
    std::size_t next_line_ = 0;
    std::string line_; // the line being sampled, prefix and text; reused for its capacity
    ScopeCsvWriter csv_;
    ScopeSeriesModel series_model_;
    QStringListModel time_labels_;
    // Counts RUNs, so that a save dialog answered after its run ended opens nothing.
    std::uint64_t run_number_ = 0;
    // Tells dialog answers that arrive after the monitor is gone to do nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace kelvo
