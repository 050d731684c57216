#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <utility>

#include "app/command_line/command_line.hpp"
#include "app/desktop/qml_desktop.hpp"
#include "app/desktop/stand_in_fonts.hpp"
#include "app/controller/controller.hpp"
#include "app/main/end_on_signal.hpp"
#include "app/main/main_window_load.hpp"
#include "app/main/program_end.hpp"
#include "app/main/scene_graph_choice.hpp"
#include "app/state/app_state.hpp"

namespace {

constexpr const char* no_window_system = "Error: no window system to show the window on";

// Whether a window system is named at all: Qt aborts when none is, so this is said plainly
// before Qt starts.
bool window_system_named()
{
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// A display that is named but cannot be reached (no server, no access) only shows when Qt
// tries to connect, and Qt then ends the program with a fatal message. While the
// application object is built, such a message becomes the plain error and exit status 1;
// Qt's own warnings before it (which display failed and why) still go out.
QtMessageHandler qt_handler = nullptr;

void fatal_while_starting(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        qt_handler(type, context, message);
        return;
    }
    std::cerr << no_window_system << " (the display cannot be reached)" << std::endl;
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything else, so that SIGTERM, SIGINT and SIGHUP during the start-up (which may
    // take seconds, and may already open the port) are kept and end the program in order once
    // the event loop runs. An ending before the loop (--help, a failed start) drops them.
    auto on_signal = kelvo::EndOnSignal::install();

    // The command line comes first, so --help and --version need no display.
    kelvo::CommandLineStart command_line = kelvo::run_command_line(argc, argv, std::cout);
    if (command_line.exit_status)
        return *command_line.exit_status;
    if (!window_system_named()) {
        std::cerr << no_window_system << " (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
        return 1;
    }

    kelvo::SceneGraphChoice scene_graph = kelvo::SceneGraphChoice::start(argc, argv);
    qt_handler = qInstallMessageHandler(fatal_while_starting);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(qt_handler);
    kelvo::use_stand_in_fonts();
    kelvo::AppState state;
    kelvo::QmlDesktop desktop;
    desktop.set_failure_report([&state](const QString& text) { state.set_status_text(text); });
    kelvo::AppState::set_qml_instance(&state);
    kelvo::QmlDesktop::set_qml_instance(&desktop);

    scene_graph.apply();
    // Released by the shut-down before the controller, whose models the window shows.
    kelvo::LoadedWindow loaded = kelvo::load_main_window();
    auto engine = std::move(loaded.engine);
    QQuickWindow* window = loaded.window;
    if (window == nullptr) {
        std::cerr << "Error: the main window could not be created\n";
        return 1;
    }

    auto started = kelvo::Controller::start(state, desktop, command_line);
    if (auto* failed = std::get_if<kelvo::Failure>(&started)) {
        std::cerr << failed->text << '\n';
        return 1;
    }
    auto& controller = *std::get<std::unique_ptr<kelvo::Controller>>(started);
    controller.attach_window(*window);

    return kelvo::run_to_end(controller, engine, std::move(on_signal));
}
