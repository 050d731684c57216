#pragma once
// The end of a run, once the event loop has returned, whether the window was closed or the
// program was told to end by a signal. The worker goes first, so that nothing arrives from
// the port while the window is taken down; then every popup still open in the window closes
// by its own close (its handlers run while everything they read still exists); then the
// window goes with its items, timers and bindings, before the controller's models that it
// shows.

#include <QObject>
#include <QQmlApplicationEngine>

#include <memory>

#include "app/main/end_on_signal.hpp"
#include "core/text/failure.hpp"

namespace kelvo {

class Controller;

// Closes every popup that is open under `root` (menus, drop-down lists, dialogs, the WARNING
// popup) and lets those that destroy themselves on closing go. Returns how many were open.
int close_open_popups(QObject& root);

// The shut-down after the event loop: the worker is told to end and waited for at most 2 s,
// the poll timer stops, the window's open popups close, and the engine with the window is
// released (`engine` is empty afterwards). Returns whether the worker ended in time.
bool end_run(Controller& controller, std::unique_ptr<QQmlApplicationEngine>& engine);

// The run from the event loop on: the loop runs until the window closes or until SIGTERM,
// SIGINT or SIGHUP ends the program as a close granted without its question (see
// EndOnSignal; `on_signal` is what its install at the start gave, and a signal kept since
// then ends the program as soon as the loop runs), then end_run, and then the signals take
// back the actions they had. Returns the event loop's exit status.
int run_to_end(Controller& controller, std::unique_ptr<QQmlApplicationEngine>& engine,
               OrFailure<std::unique_ptr<EndOnSignal>> on_signal);

} // namespace kelvo
