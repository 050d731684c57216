#pragma once
// The real controller over a window, with the board stand-in as the one port the system lists.

#include <QQuickWindow>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/support/controller_harness.hpp"

namespace kelvo {

// Settings and logs stay inside `dir`; a failed start fails the test and leaves `controller`
// empty (call under ASSERT_NO_FATAL_FAILURE).
inline void start_on_board(AppState& state, Desktop& desktop, const std::filesystem::path& dir,
                           const std::filesystem::path& port, QQuickWindow& window,
                           std::unique_ptr<Controller>& controller, std::string label = "Serial Port")
{
    ControllerEnvironment env = environment_in(dir);
    env.list_ports = [port = port.string(), label] { return std::vector<PortEntry>{{port, label}}; };
    ASSERT_NO_FATAL_FAILURE(start_controller(state, desktop, {}, env, controller));
    controller->attach_window(window);
}

} // namespace kelvo
