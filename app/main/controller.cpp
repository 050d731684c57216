/*
 * Builds the controller in a fixed order: choice lists, ports, the settings file and then
 * command-line overrides, the serial worker and its channels, the log view, the features and every
 * handler, then the poll timer and, if asked, OPEN. The controller reaches the worker only by
 * sending commands through one channel and by reading events, lines and the shared row buffer.
 * Features reach the controller through context_, whose callbacks call back into it. shut_down
 * sends Shutdown once and waits a bounded time, and the destructor calls it only if it has not
 * already run.
 */
#include "app/main/controller.hpp"

#include "app/script/script_control.hpp"
#include "app/debug/debug_feature.hpp"
#include "app/efuse/efuse_feature.hpp"
#include "app/scope/scope_monitor.hpp"

#include <QThread>

#include "core/files/broken_pipe.hpp"

#include <algorithm>

namespace kelvo {
namespace {

// The rates offered in the baud choice list, as text, lowest first.
const QStringList baud_rates{"110",     "300",     "600",     "1200",    "2400",    "4800",    "9600",
                             "14400",   "19200",   "28800",   "38400",   "57600",   "76800",   "115200",
                             "128000",  "153600",  "230400",  "380400",  "460800",  "500000",  "921600",
                             "1000000", "1382400", "1444400", "1500000", "1843200", "2000000", "2100000",
                             "2764800", "3000000", "3250000", "3692300", "3750000", "4000000", "6000000"};

QString qs(const std::string& s) { return QString::fromStdString(s); }

} // namespace

QString format_window_title(ChipId chip, bool connected, const QString& port)
{
    // The length is passed from chip_name's size rather than found by scanning.
    const QString name = QString::fromUtf8(chip_name(chip).data(), static_cast<qsizetype>(chip_name(chip).size()));
    // Without a connection or a port name, the title shows only the chip.
    if (!connected || port.isEmpty())
        return QStringLiteral("Ovela Kelvo Tool \u2014 %1").arg(name);
    return QStringLiteral("Ovela Kelvo Tool \u2014 %1 \u2014 %2 Connected").arg(name, port);
}

Controller::Controller(AppState& state, Desktop& desktop, ControllerEnvironment env)
    : state_(state),
      desktop_(desktop),
      env_(std::move(env)),
      context_{state_,
               desktop_,
               env_,
               [this](SerialCommand c) { send(std::move(c)); },
               [this] { return send_gate(); },
               [this] { return chip_; },
               [this] {
                   // Milliseconds since origin_ on the steady clock, so changes to the wall clock
                   // do not move it. It is read only when a feature calls it.
                   return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         std::chrono::steady_clock::now() - origin_)
                                                         .count());
               },
               [this] { return selected_port_name(); },
               [this] { save_current_settings(); }}
{
}

Controller::~Controller()
{
    // Skips a second Shutdown when shut_down has already run.
    if (!shut_down_sent_)
        shut_down();
}

std::variant<std::unique_ptr<Controller>, std::string> Controller::start(AppState& state, Desktop& desktop,
                                                                         const CommandLineStart& command_line,
                                                                         ControllerEnvironment env)
{
    // Before any thread writes: a write into a pipe whose reader left must fail like any
    // other write, not end the program.
    ignore_broken_pipe_signal();

    // Built with new because the constructor is private to this class.
    std::unique_ptr<Controller> c(new Controller(state, desktop, std::move(env)));
    AppState& s = c->state_;

    // The choice lists.
    c->baud_list_.setStringList(baud_rates);
    c->data_bits_list_.setStringList({"5", "6", "7", "8"});
    c->parity_list_.setStringList({"None", "Odd", "Even", "Mark", "Space"});
    c->stop_bits_list_.setStringList({"1", "1.5", "2"});
    c->encoding_list_.setStringList({"UTF-8", "ASCII"});
    QStringList chips;
    for (ChipId id : chip_display_order)
        chips << QString::fromUtf8(chip_name(id).data(), static_cast<qsizetype>(chip_name(id).size()));
    c->chip_list_.setStringList(chips);
    s.set_baud_list(&c->baud_list_);
    s.set_data_bits_list(&c->data_bits_list_);
    s.set_parity_list(&c->parity_list_);
    s.set_stop_bits_list(&c->stop_bits_list_);
    s.set_encoding_list(&c->encoding_list_);
    s.set_chip_list(&c->chip_list_);

    // The ports as they are now.
    c->install_ports(c->env_.list_ports());
    s.set_port_list(&c->port_list_);
    s.set_port_labels(&c->port_labels_);

    // Settings, then the overrides of this run.
    const Settings settings = load_settings(c->env_.settings_file);
    c->apply_settings(settings);
    std::vector<std::string> warnings = command_line.warnings;
    // Command-line overrides come after the settings file, so they win. Their warnings are added
    // to those the command line already gave.
    c->apply_command_line(command_line.args, warnings);
    QStringList joined;
    for (const std::string& w : warnings)
        joined << qs(w);
    // With no warning the status reads Idle; otherwise it shows the warnings joined by semicolons.
    s.set_status_text(joined.isEmpty() ? QStringLiteral("Idle") : joined.join(QStringLiteral("; ")));

    // The chip is read from the chip index only now, after the settings and the command line may
    // have set it.
    c->chip_ = chip_at_display_position(s.chip_index());
    s.set_window_title(format_window_title(c->chip_, false, {}));

    // The worker.
    auto [command_tx, command_rx] = make_channel<SerialCommand>();
    auto [event_tx, event_rx] = make_channel<SerialEvent>();
    c->commands_ = std::move(command_tx);
    c->events_ = std::move(event_rx);
    // The worker gets the command receiver, the event sender, a share of the row buffer and the
    // log folder. On failure the prefixed message is returned and the unfinished controller is
    // destroyed.
    auto spawned = spawn_serial_worker(std::move(command_rx), std::move(event_tx), c->rows_, c->env_.log_dir);
    if (auto* failed = std::get_if<std::string>(&spawned))
        return "spawn serial worker: " + *failed;
    c->worker_ = std::get<SerialWorkerThread>(std::move(spawned));

    // The log view and the line sink.
    s.set_log_rows(c->log_view_.model());
    auto [line_tx, line_rx] = make_channel<SharedLines>();
    c->lines_ = std::move(line_rx);
    // The line channel's sender reaches the worker as a command, so it arrives in order with the
    // commands sent after it.
    c->send(command::SetLineSink{std::move(line_tx)});

    // Register and debug side.
    c->edcca_list_.setStringList({"0", "1", "9"});
    s.set_edcca_list(&c->edcca_list_);

    // eFuse and script side: the eFuse page stays switched off.
    s.set_efuse_enabled(false);
    s.set_auto_interval_text(QString::number(settings.auto_interval_ms));

    // The features, created in the order in which every tick calls them (each sets its own
    // start-up state for the initial chip here).
    // (features: register and Wi-Fi debug, eFuse, script runner, scope)
    c->features_.push_back(std::make_unique<DebugFeature>(c->context_));
    c->features_.push_back(std::make_unique<EfuseFeature>(c->context_));
    c->features_.push_back(std::make_unique<ScriptControl>(c->context_));
    auto scope = std::make_unique<ScopeMonitor>(c->context_);
    // A plain pointer to the scope; features_ owns it.
    c->scope_ = scope.get();
    c->features_.push_back(std::move(scope));

    // Sent before any OPEN, so the worker knows the chip, the encoding and the timestamp choice
    // first. Index 1 of the encoding list is ASCII, and every other index means UTF-8.
    c->send(command::SetChip{c->chip_});
    c->send(command::SetUtf8{s.encoding_index() != 1});
    c->send(command::SetTimestamp{s.show_timestamps()});

    c->log_view_.set_chip(c->chip_);
    c->log_view_.tag_filter_for_chip(c->chip_);
    s.set_tag_filter_rows(c->log_view_.tag_model());

    // The features, in the order in which every tick calls them.
    for (auto& feature : c->features_)
        feature->install_handlers();
    // The controller's own handlers go in after the features' handlers and before the OPEN below,
    // which calls one of them.
    c->install_handlers();

    connect(&c->poll_timer_, &QTimer::timeout, c.get(), &Controller::poll_worker);
    c->poll_timer_.start(poll_interval);

    // Any warning holds the automatic OPEN back, so no port is opened on a command line that was
    // only partly applied.
    if (command_line.args.connect && warnings.empty())
        s.port_open_clicked();
    return c;
}

void Controller::install_handlers()
{
    AppState::Handlers& h = state_.handlers();
    h.port_open_clicked = [this] { on_open_port(); };
    h.port_close_clicked = [this] { on_close_port(); };
    h.refresh_ports = [this] { on_refresh_ports(); };
    h.clear_log = [this] { on_clear_log(); };
    h.chip_selected = [this](int position) { on_chip_selected(position); };
    h.encoding_selected = [this](int index) { send(command::SetUtf8{index != 1}); };
    h.tag_filter_toggled = [this](int index) {
        log_view_.toggle_tag(index);
        refresh_log_counts();
    };
    h.toggle_logging = [this] { on_logging_toggle(); };
    h.open_log_dir = [this] { on_open_log_dir(); };
    h.send_ctrl_c = [this] {
        // Ctrl-C and Escape go out as single raw bytes, and only when send_gate allows sending.
        if (send_gate())
            send(command::SendRaw{{0x03}});
    };
    h.send_escape = [this] {
        if (send_gate())
            send(command::SendRaw{{0x1B}});
    };
    h.close_on_download_changed = [this](bool on) { send(command::SetCloseOnDownload{on}); };
    h.settings_accepted = [this](const QString& row, const QString& size, bool timestamps, bool day) {
        return on_settings_accepted(row, size, timestamps, day);
    };
    log_selection_.install_handlers();
    command_entry_.install_handlers();
    install_window_frame_handlers();
}

bool Controller::shut_down()
{
    // Set first, so that set_polling no longer restarts the timer and the destructor sends nothing
    // more.
    shut_down_sent_ = true;
    send(command::Shutdown{});
    const bool ended = worker_.wait_until_ended(std::chrono::seconds(2));
    // The timer stops after the wait, whether or not the worker ended.
    poll_timer_.stop();
    return ended;
}

QString Controller::selected_port_name() const
{
    const QStringList names = port_list_.stringList();
    // A negative port index reads as row 0, and a row past the list gives an empty name.
    const int row = std::max(state_.port_index(), 0);
    return row < names.size() ? names[row] : QString();
}

} // namespace kelvo
