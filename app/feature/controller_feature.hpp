#pragma once
// The controller's features (register access and Wi-Fi debug, eFuse, the script runner, the
// scope, the command field, the chip, ports and line settings, the log view, the serial log,
// the settings, the window frame) are objects of their own that the controller creates at
// start-up and calls at fixed points of its start-up and of every poll tick. This is what they
// get from the controller and what they may answer; each can be built and driven alone with a
// context of its own.
//
// No feature includes another. One reaches another through this context (the port, chip,
// settings and window features answer several of its functions) and AppState; besides, the
// chip and window features are given a callback at construction that passes a chip change or
// a granted close to every feature.
//
// Each setting of the worker has one sender. Most values the window shows have one feature
// that writes them, with two exceptions: the settings feature writes the stored choices at
// start-up, which the user and the features that own them change later; and the status text
// has many writers, as every feature that reports to the user writes it, each through the
// context's StatusLine. Outside a tick the last write is what the user sees; within a tick no
// failure is overwritten, and the features' fixed order decides the order of the texts and
// which ordinary text stays.

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/desktop.hpp"
#include "app/feature/controller_environment.hpp"
#include "app/feature/status_line.hpp"
#include "app/worker/serial_types.hpp"
#include "app/state/app_state.hpp"
#include "core/dispatch/chip_tables.hpp"
#include "core/serial/port_list.hpp"

namespace kelvo {

// Everything a feature may use. The functions stay valid as long as the controller lives.
struct ControllerContext {
    AppState& state;
    Desktop& desktop;
    const ControllerEnvironment& env;
    // Sends a command to the worker; dropped silently once the worker has ended.
    std::function<void(SerialCommand)> send;
    // Whether a user action may send to the board now. Connected, it refuses only while the
    // port is being reopened, and then says so on the status line.
    std::function<bool()> send_gate;
    // The chip the user has selected.
    std::function<ChipId()> current_chip;
    // Milliseconds on a monotonic clock since the controller started.
    std::function<std::uint64_t()> now_ms;
    // The name of the port selected in the port list, or empty.
    std::function<QString()> selected_port_name;
    // Writes the settings file from AppState.
    std::function<void()> save_settings;
    // The port list's own steps that the settings take at start-up; a context for a feature
    // that never takes them may leave them empty.
    // Selects the port `name` of a fresh `listing` in the port list; a port that appeared
    // since the list was shown is added by showing the listing.
    std::function<void(const std::string& name, const std::vector<PortEntry>& listing)> select_port = {};
    // Shows a baud text and selects its entry of the baud choices when it is one.
    std::function<void(const QString& text)> show_baud = {};
    // Hides the main window, which ends the program (the scope's abort); empty without one.
    std::function<void()> hide_window = {};
    // Where every feature writes the status text; the controller marks its ticks there.
    StatusLine status{state};
};

class ControllerFeature {
public:
    virtual ~ControllerFeature() = default;

    // The chip in use: the start chip once the start-up chose it, then each other chip the
    // user chooses.
    virtual void on_chip_changed(ChipId) {}
    // Start-up, once the worker runs: send it the first of the settings the feature owns.
    virtual void on_worker_started() {}
    // Start-up, after the worker's first settings: install the feature's AppState handlers.
    virtual void install_handlers() {}
    // A close request was granted: the window goes and the program ends.
    virtual void on_window_closing() {}

    // Whether the feature reads lines now (steps 1 and 3). While none does, a tick makes no
    // text of its lines: step 1 is not called, and step 3 gets an empty batch.
    virtual bool wants_lines() const { return false; }

    // Poll tick, in this order:
    // 1. each line from the line sink that is not a tracked-send echo, in arrival order;
    virtual void on_line(const std::string& /*text*/, std::uint64_t /*now_ms*/) {}
    // 2. once the sink is drained (interval ends, time-outs);
    virtual void after_lines(std::uint64_t /*now_ms*/) {}
    // 3. the whole batch of the tick, echoes included;
    virtual void on_batch(const std::vector<std::string>& /*batch*/, std::uint64_t /*now_ms*/) {}
    // 4. each worker event, in arrival order;
    virtual void on_event(const SerialEvent&) {}
    // 5. after the rows were taken from the worker, before they reach the view;
    virtual void before_view(std::uint64_t /*now_ms*/) {}
    // 6. at the end of the tick; `tick` counts ticks since start-up (wrapping).
    virtual void after_tick(std::uint32_t /*tick*/) {}
};

} // namespace kelvo
