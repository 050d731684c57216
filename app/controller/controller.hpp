#pragma once
// The application controller: creates the features (on the board's side register and Wi-Fi
// debug, eFuse, scripts and the scope; then the command field, the chip, ports and line
// settings, the log view, the serial log, the settings and the window frame), runs the
// start-up in its fixed order, starts the serial worker, polls it every 33 ms on the UI thread and hands what it
// produced to the features in a fixed order, and stops the worker at the end. It never touches
// QML items and never the port: it meets the window in AppState and the worker in its
// channels and the row buffer.

#include <QObject>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/command_line/command_line.hpp"
#include "app/desktop/desktop.hpp"
#include "app/feature/controller_environment.hpp"
#include "app/feature/controller_feature.hpp"
#include "app/worker/serial_worker.hpp"
#include "app/state/app_state.hpp"

namespace kelvo {

class ChipFeature;
class LogView;
class LogViewFeature;
class PortFeature;
class SettingsFeature;
class WindowFeature;

class Controller : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds poll_interval{33};

    // Runs the start-up: lists, ports, settings, command-line overrides, worker, features and
    // their handlers, poll timer and, with --connect and no warning, OPEN. Gives the
    // controller, or the reason the worker thread could not be started ("spawn serial
    // worker: ...").
    [[nodiscard]] static OrFailure<std::unique_ptr<Controller>>
    start(AppState& state, Desktop& desktop, const CommandLineStart& command_line, ControllerEnvironment env = {});
    ~Controller() override;

    // Asks the worker to end and waits at most 2 s for it, never joining; stops the timer.
    // Returns whether the worker ended in time.
    bool shut_down();

    // One tick of the poll loop (also run by the timer).
    void poll_worker();

    // The main window that the title-bar callbacks act on (see WindowFeature).
    void attach_window(QWindow& window);
    // Ends the program as a granted close request does, without the question a running scope
    // asks (see WindowFeature::close_without_asking).
    void close_without_asking();

    // What features get from the controller.
    ControllerContext& context() { return context_; }

    // For tests: the shared pieces.
    LogView& log_view();
    const std::shared_ptr<RowBuffer>& row_buffer() const { return rows_; }
    ChipId current_chip() const;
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

    // Adds a feature at the end of the tick order.
    template <typename Feature, typename... Args>
    Feature* add(Args&&... args)
    {
        features_.push_back(std::make_unique<Feature>(std::forward<Args>(args)...));
        return static_cast<Feature*>(features_.back().get());
    }
    void send(SerialCommand command) { commands_.send(std::move(command)); }

    AppState& state_;
    ControllerEnvironment env_;
    ControllerContext context_;
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
    // Called at fixed points of the start-up and of every tick, in this order.
    std::vector<std::unique_ptr<ControllerFeature>> features_;
    // The features that the start-up, the poll and the context call by name; owned by
    // features_.
    ChipFeature* chip_ = nullptr;
    PortFeature* ports_ = nullptr;
    LogViewFeature* log_ = nullptr;
    SettingsFeature* settings_ = nullptr;
    WindowFeature* window_ = nullptr;

    Sender<SerialCommand> commands_;
    Receiver<SerialEvent> events_;
    Receiver<SharedLines> lines_;
    std::shared_ptr<RowBuffer> rows_ = std::make_shared<RowBuffer>();
    // None while no thread was started: then there is nothing to shut down or wait for.
    std::optional<SerialWorkerThread> worker_;
    bool shut_down_sent_ = false;
    QTimer poll_timer_;
    std::uint32_t tick_ = 0;
};

} // namespace kelvo
