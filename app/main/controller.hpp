#pragma once
// The application controller: starts the serial worker, applies the settings file and the
// command line to AppState, installs the handlers of the window's callbacks, polls the
// worker every 33 ms on the UI thread, and stops the worker at the end. It never touches
// QML items and never the port: it meets the window in AppState and the worker in its
// channels and the row buffer.

#include <QObject>
#include <QPointer>
#include <QStringListModel>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/log_view/log_selection.hpp"
#include "app/log_view/log_view.hpp"
#include "app/main/command_entry.hpp"
#include "app/main/command_line.hpp"
#include "app/feature/controller_environment.hpp"
#include "app/feature/controller_feature.hpp"
#include "app/desktop/desktop.hpp"
#include "app/main/settings_file.hpp"
#include "app/main/window_close_filter.hpp"
#include "app/serial/serial_worker.hpp"
#include "app/state/app_state.hpp"
#include "core/serial/port_list.hpp"

namespace kelvo {

class ScopeMonitor;

// "Ovela Kelvo Tool — {chip}" or, while connected to a port, "... — {port} Connected".
QString format_window_title(ChipId chip, bool connected, const QString& port);

class Controller : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds poll_interval{33};

    // Runs the start-up: lists, ports, settings, command-line overrides, worker, handlers,
    // poll timer and, with --connect and no warning, OPEN. Gives the controller, or the
    // reason the worker thread could not be started ("spawn serial worker: ...").
    static std::variant<std::unique_ptr<Controller>, std::string> start(AppState& state, Desktop& desktop,
                                                                        const CommandLineStart& command_line,
                                                                        ControllerEnvironment env = {});
    ~Controller() override;

    // Asks the worker to end and waits at most 2 s for it, never joining; stops the timer.
    // Returns whether the worker ended in time.
    bool shut_down();

    // One tick of the poll loop (also run by the timer).
    void poll_worker();

    // The window's close request: saves the settings and tells whether the window may close.
    bool on_close_requested();

    // The main window that the title-bar callbacks act on: its close requests go through
    // on_close_requested, and its resizes keep window_cover_off and frame_margin. Until one is
    // attached (tests without a window) the title-bar callbacks do nothing.
    void attach_window(QWindow& window);
    // Hides the main window, which ends the event loop (the scope's abort after the WARNING
    // popup's OK). Does nothing once the window is gone.
    void hide_window();

    // What features get from the controller.
    ControllerContext& context() { return context_; }

    // For tests: the shared pieces.
    LogView& log_view() { return log_view_; }
    const std::shared_ptr<RowBuffer>& row_buffer() const { return rows_; }
    ChipId current_chip() const { return chip_; }
    bool polling() const { return poll_timer_.isActive(); }
    // Stops or restarts the poll timer, so that a test can run the ticks itself where what it
    // checks would change at the next tick.
    void set_polling(bool on)
    {
        if (!on)
            poll_timer_.stop();
        else if (!shut_down_sent_)
            poll_timer_.start(poll_interval);
    }
    const std::vector<std::unique_ptr<ControllerFeature>>& features() const { return features_; }

private:
    Controller(AppState& state, Desktop& desktop, ControllerEnvironment env);

    void send(SerialCommand command) { commands_.send(std::move(command)); }
    QString selected_port_name() const;

    // Settings.
    void apply_settings(const Settings& settings);
    void apply_command_line(const GuiArgs& args, std::vector<std::string>& warnings);
    Settings collect_settings() const;
    void save_current_settings() const;
    QString on_settings_accepted(const QString& row_text, const QString& size_text, bool timestamps, bool day);

    // Port and line settings.
    bool send_gate();
    void on_open_port();
    void on_close_port();
    void on_refresh_ports();
    void install_ports(std::vector<PortEntry> entries);

    // Serial logging.
    void on_logging_toggle();
    void on_open_log_dir();
    // The folder of the last log started, else the default log folder; created if missing.
    std::filesystem::path log_folder() const;

    // Chip and log view.
    void on_chip_selected(int position);
    void refresh_log_counts();
    void on_clear_log();

    // Poll loop steps.
    void apply_event(SerialEvent& event);
    void install_handlers();

    // Window frame actions (window_frame.cpp).
    void install_window_frame_handlers();
    void on_window_frame_changed();

    AppState& state_;
    Desktop& desktop_;
    ControllerEnvironment env_;
    ControllerContext context_;
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
    // Called at fixed points of the start-up and of every tick, in this order.
    std::vector<std::unique_ptr<ControllerFeature>> features_;
    // The scope among them: closing the window asks it first.
    ScopeMonitor* scope_ = nullptr;

    Sender<SerialCommand> commands_;
    Receiver<SerialEvent> events_;
    Receiver<SharedLines> lines_;
    std::shared_ptr<RowBuffer> rows_ = std::make_shared<RowBuffer>(100000);
    SerialWorkerThread worker_;
    bool shut_down_sent_ = false;
    QTimer poll_timer_;

    // The main window, once attached; weak, so the handlers do nothing once it is gone.
    QPointer<QWindow> window_;
    bool window_attached_ = false;
    std::unique_ptr<WindowCloseFilter> window_filter_;
    std::uint32_t tick_ = 0;

    ChipId chip_ = 0;
    bool logging_ = false;
    std::optional<QString> last_log_path_;
    std::vector<PortEntry> port_cache_;
    LogView log_view_;
    // The log view's selection and scrolling, and the command field with its history.
    LogSelection log_selection_{state_, log_view_, desktop_};
    CommandEntry command_entry_{context_};

    // The choice lists the window shows.
    QStringListModel baud_list_, data_bits_list_, parity_list_, stop_bits_list_, encoding_list_, chip_list_,
        edcca_list_, port_list_, port_labels_;
};

} // namespace kelvo
