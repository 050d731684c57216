#include "app/controller/controller.hpp"

#include <algorithm>

#include "app/chip/chip_feature.hpp"
#include "app/command/command_feature.hpp"
#include "app/debug/debug_feature.hpp"
#include "app/efuse/efuse_feature.hpp"
#include "app/log_view/log_view_feature.hpp"
#include "app/port/port_feature.hpp"
#include "app/scope/scope_feature.hpp"
#include "app/script/script_feature.hpp"
#include "app/serial_log/serial_log_feature.hpp"
#include "app/settings/settings_feature.hpp"
#include "app/window/window_feature.hpp"
#include "core/dispatch/send_echo.hpp"
#include "core/files/broken_pipe.hpp"

namespace kelvo {

Controller::Controller(AppState& state, Desktop& desktop, ControllerEnvironment env)
    : state_(state),
      env_(std::move(env)),
      context_{state_,
               desktop,
               env_,
               [this](SerialCommand c) { send(std::move(c)); },
               [this] { return ports_->send_gate(); },
               [this] { return chip_->chip(); },
               [this] {
                   return static_cast<std::uint64_t>(
                       std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin_)
                           .count());
               },
               [this] { return ports_->selected_port_name(); },
               [this] { settings_->save(); },
               [this](const std::string& name, const std::vector<PortEntry>& listing) {
                   ports_->select_port(name, listing);
               },
               [this](const QString& text) { ports_->show_baud(text); },
               [this] { window_->hide_window(); }}
{
    // Every poll tick calls the features in this order. The board's side (register and Wi-Fi
    // debug, eFuse, the script runner, the scope) goes first, so that a port event is shown by
    // the port's texts after a script or an eFuse run has said why it stopped.
    add<DebugFeature>(context_);
    add<EfuseFeature>(context_);
    add<ScriptFeature>(context_);
    add<ScopeFeature>(context_);
    add<CommandFeature>(context_);
    chip_ = add<ChipFeature>(context_, [this](ChipId chip) {
        for (auto& feature : features_)
            feature->on_chip_changed(chip);
    });
    ports_ = add<PortFeature>(context_);
    log_ = add<LogViewFeature>(context_, rows_);
    add<SerialLogFeature>(context_);
    settings_ = add<SettingsFeature>(context_);
    window_ = add<WindowFeature>(context_, [this] {
        for (auto& feature : features_)
            feature->on_window_closing();
    });
}

Controller::~Controller()
{
    if (worker_ && !shut_down_sent_)
        shut_down();
}

OrFailure<std::unique_ptr<Controller>>
Controller::start(AppState& state, Desktop& desktop, const CommandLineStart& command_line, ControllerEnvironment env)
{
    // Before any thread writes: a write into a pipe whose reader left must fail like any
    // other write, not end the program.
    ignore_broken_pipe_signal();

    std::unique_ptr<Controller> c(new Controller(state, desktop, std::move(env)));

    // The choice lists, the ports as they are now, the settings, then the overrides of this
    // run; every feature then hears of the start chip they left.
    c->ports_->show_line_choices();
    c->chip_->show_chip_choices();
    c->ports_->show_ports();
    c->settings_->apply_stored();
    const bool no_warnings = c->settings_->apply_command_line(command_line);
    c->chip_->start_with_chosen_chip();

    // The worker.
    auto [command_tx, command_rx] = make_channel<SerialCommand>();
    auto [event_tx, event_rx] = make_channel<SerialEvent>();
    c->commands_ = std::move(command_tx);
    c->events_ = std::move(event_rx);
    auto spawned = c->env_.spawn_worker(std::move(command_rx), std::move(event_tx), c->rows_, c->env_.log_dir);
    if (auto* failed = std::get_if<Failure>(&spawned))
        return Failure{"spawn serial worker: " + failed->text};
    c->worker_.emplace(std::get<SerialWorkerThread>(std::move(spawned)));

    // The log view and the line sink, the stored script interval, then the worker's first
    // settings from the features that own them: the chip, the encoding, the time stamps.
    c->log_->show_log();
    auto [line_tx, line_rx] = make_channel<SharedLines>();
    c->lines_ = std::move(line_rx);
    c->send(command::SetLineSink{std::move(line_tx)});
    c->settings_->show_auto_interval();
    for (auto& feature : c->features_)
        feature->on_worker_started();

    // The handlers, in the order in which every tick calls the features.
    for (auto& feature : c->features_)
        feature->install_handlers();

    connect(&c->poll_timer_, &QTimer::timeout, c.get(), &Controller::poll_worker);
    c->poll_timer_.start(poll_interval);

    if (command_line.args.connect && no_warnings)
        state.port_open_clicked();
    return c;
}

void Controller::poll_worker()
{
    // Several features may fail in one tick (a full disk under the log, a capture and the
    // scope's CSV file): the status line keeps every failure of it.
    context_.status.begin_tick();
    const std::uint64_t now = context_.now_ms();

    // Lines: replies and samples are matched here, before the events of the same tick.
    std::vector<SharedLines> reads;
    lines_.drain(reads);
    // The lines' texts are made only while a feature reads them: the rows reach the view by
    // their own way, and most ticks have no reader of lines.
    std::vector<std::string> batch;
    if (std::any_of(features_.begin(), features_.end(), [](const auto& f) { return f->wants_lines(); })) {
        std::size_t lines = 0;
        for (const SharedLines& read : reads)
            lines += read->size();
        batch.reserve(lines);
        for (const SharedLines& read : reads) {
            for (std::size_t i = 0; i < read->size(); ++i) {
                std::string text = read->prefixed(i);
                if (!is_send_echo(text))
                    for (auto& feature : features_)
                        feature->on_line(text, now);
                batch.push_back(std::move(text));
            }
        }
    }
    for (auto& feature : features_)
        feature->after_lines(now);
    for (auto& feature : features_)
        feature->on_batch(batch, now);

    std::vector<SerialEvent> events;
    events_.drain(events);
    for (const SerialEvent& e : events)
        for (auto& feature : features_)
            feature->on_event(e);

    RowBuffer::Taken taken = rows_->take(LogView::max_rows_per_tick);
    for (auto& feature : features_)
        feature->before_view(now);
    log_->show_rows(std::move(taken));

    ++tick_;
    for (auto& feature : features_)
        feature->after_tick(tick_);
    context_.status.end_tick();
}

bool Controller::shut_down()
{
    shut_down_sent_ = true;
    send(command::Shutdown{});
    const bool ended = !worker_ || worker_->wait_until_ended(std::chrono::seconds(2));
    poll_timer_.stop();
    return ended;
}

void Controller::attach_window(QWindow& window) { window_->attach(window); }

void Controller::close_without_asking() { window_->close_without_asking(); }

LogView& Controller::log_view() { return log_->view(); }

ChipId Controller::current_chip() const { return chip_->chip(); }

} // namespace kelvo
