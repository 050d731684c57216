#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdlib>
#include <iostream>

#include "app/main/command_line.hpp"
#include "app/desktop/qml_desktop.hpp"
#include "app/main/controller.hpp"
#include "app/state/app_state.hpp"


namespace {

// Qt aborts when no window system can be reached; say so plainly instead.
bool window_system_reachable()
{
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    // The command line comes first, so --help and --version need no display.
    kelvo::CommandLineStart command_line = kelvo::run_command_line(argc, argv, std::cout);
    if (command_line.exit_status)
        return *command_line.exit_status;
    if (!window_system_reachable()) {
        std::cerr << "Error: no window system to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
        return 1;
    }

    QGuiApplication app(argc, argv);
    kelvo::AppState state;
    kelvo::QmlDesktop desktop;
    kelvo::AppState::set_qml_instance(&state);
    kelvo::QmlDesktop::set_qml_instance(&desktop);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (window == nullptr) {
        std::cerr << "Error: the main window could not be created\n";
        return 1;
    }

    auto started = kelvo::Controller::start(state, desktop, command_line);
    if (auto* failed = std::get_if<std::string>(&started)) {
        std::cerr << *failed << '\n';
        return 1;
    }
    auto& controller = *std::get<std::unique_ptr<kelvo::Controller>>(started);
    controller.attach_window(*window);

    const int result = QGuiApplication::exec();
    controller.shut_down();
    return result;
}
