#pragma once
// The real controller against the board stand-in, driven as the window drives it: settings and
// logs in a private directory, the stand-in in the port list, dialogs answered by a FakeDesktop,
// and poll ticks run by the test instead of a timer.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "app/controller/controller.hpp"
#include "tests/app/support/fake_context.hpp"
#include "tests/app/support/fake_desktop.hpp"
#include "tests/support/fake_board.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {

// Starts a controller as main() does with the options `args` (the program name is put in
// front); a failed start fails the test and leaves `controller` empty.
inline void start_controller(AppState& state, Desktop& desktop, std::vector<const char*> args,
                             ControllerEnvironment env, std::unique_ptr<Controller>& controller)
{
    args.insert(args.begin(), "kelvo-tool");
    std::ostringstream out;
    const CommandLineStart command_line = run_command_line(static_cast<int>(args.size()), args.data(), out);
    auto started = Controller::start(state, desktop, command_line, std::move(env));
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Controller>>(started));
    controller = std::move(std::get<std::unique_ptr<Controller>>(started));
}

class ControllerHarness : public ::testing::Test {
protected:
    // environment_in(dir) listing the ports in ports_present, as the system would at that moment.
    ControllerEnvironment environment()
    {
        ControllerEnvironment env = environment_in(dir.path());
        env.list_ports = [this] { return port_entries(ports_present); };
        return env;
    }

    // Starts the controller with the command-line options `args`.
    void start(std::vector<const char*> args = {})
    {
        start_controller(state, desktop, std::move(args), environment(), controller);
    }

    // Runs poll ticks (and the event loop) until `done` holds or the limit passes.
    bool tick_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > limit.count())
                return false;
            controller->poll_worker();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(tick_pause);
        }
        return true;
    }

    // OPEN with the selected port (the board stand-in unless the test chose another), ticking
    // until the controller is connected.
    void open_board()
    {
        state.port_open_clicked();
        ASSERT_TRUE(tick_until([&] { return state.connected(); }));
    }

    // Waits, without ticking, until the worker has queued a row for the log (and so has passed
    // the line on): up to `tries` looks at the row buffer, `pause` apart. False when none came.
    bool wait_for_queued_row(int tries = 1000, std::chrono::milliseconds pause = std::chrono::milliseconds(5))
    {
        for (int i = 0; i < tries; ++i) {
            if (controller->row_buffer()->pending() > 0)
                return true;
            std::this_thread::sleep_for(pause);
        }
        return false;
    }

    TempDir dir;
    FakeBoard board;
    std::vector<std::string> ports_present{board.path().string()};
    AppState state;
    FakeDesktop desktop;
    std::unique_ptr<Controller> controller;
    // The wait between two ticks of tick_until.
    std::chrono::milliseconds tick_pause{5};
};

} // namespace kelvo
