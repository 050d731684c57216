// The program as main() runs it, in a process of its own, for the tests that end it by a
// signal from outside. Says on standard output, a line each, what the test waits for.
//
//   signalled_program board PORT DIR [before-application | port-open]
//     The real window (headless) and controller, started with "--port PORT --connect" where
//     PORT is the one port the system lists; settings and files in DIR. The scope samples
//     "v=" into the CSV log DIR/scope.csv, and after RUN a scope field is edited, which only
//     a later save of the settings keeps. Says "ready" once the port is open and the CSV log
//     runs, and "shown N" whenever the first series' card shows N samples.
//     With a stop named, the start-up halts there until a line arrives on standard input,
//     having said "starting": before the application object is made, or once the port is
//     open, the CSV log runs and the field is edited, just before the event loop.
//
//   signalled_program board PORT DIR [stall-create | stall-sync]
//     As above, but the settings save of the ending stalls, as on a slow disk, with its
//     temporary file made: in the call that creates it, until a line arrives on standard
//     input, and then in its fsync; or in its fsync alone. The fsync never returns. Says
//     "saving" once the save stalls. The saves before the ending (OPEN, RUN) pass through.
//
//   signalled_program stuck
//     Only the signal ending, whose ending never finishes: says "ready", and "ending" once the
//     ending has begun.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "app/command_line/command_line.hpp"
#include "app/controller/controller.hpp"
#include "app/desktop/qml_desktop.hpp"
#include "app/desktop/stand_in_fonts.hpp"
#include "app/main/end_on_signal.hpp"
#include "app/main/main_window_load.hpp"
#include "app/main/program_end.hpp"
#include "app/scope/scope_series_model.hpp"
#include "app/state/app_state.hpp"
#include "tests/app/support/fake_context.hpp"
#include "tests/app/support/fake_desktop.hpp"

Q_IMPORT_QML_PLUGIN(KelvoPlugin)
Q_IMPORT_QML_PLUGIN(Kelvo_UiPlugin)

namespace kelvo {
namespace {

void say(const std::string& line) { std::cout << line << std::endl; }

enum class Stop { none, before_application, port_open };

enum class Stall { none, create, sync };
// Set once the start-up has made its last save before the ending.
std::atomic<Stall> armed_stall{Stall::none};

bool names_settings_temporary(std::string_view path)
{
    return path.substr(path.rfind('/') + 1).starts_with(".Setting.json.tmp-");
}

// Whether an open with `flags` passes a mode.
bool needs_mode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

// After the settings save's temporary file is made (see the stand-ins of open and openat
// below).
int after_create(int fd, const char* path)
{
    if (fd >= 0 && armed_stall.load() == Stall::create && names_settings_temporary(path)) {
        say("saving");
        std::string go;
        std::getline(std::cin, go);
    }
    return fd;
}

// Before the fsync of `fd` (see the stand-in of fsync below).
void before_sync(int fd)
{
    const Stall stall = armed_stall.load();
    if (stall == Stall::none)
        return;
    char target[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    if (length <= 0 || !names_settings_temporary(std::string_view(target, static_cast<std::size_t>(length))))
        return;
    if (stall == Stall::sync)
        say("saving");
    for (;;)
        ::pause();
}

// Halts the start-up until the test has sent its signal and says to go on.
void stop_here()
{
    say("starting");
    std::string go;
    std::getline(std::cin, go);
}

int run_on_board(const std::string& port, const std::filesystem::path& dir, Stop stop, Stall stall,
                 OrFailure<std::unique_ptr<EndOnSignal>> on_signal)
{
    AppState state;
    QmlDesktop window_desktop;
    FakeDesktop desktop; // the controller's dialogs: the CSV log's file
    desktop.next_path = QString::fromStdString((dir / "scope.csv").string());
    AppState::set_qml_instance(&state);
    QmlDesktop::set_qml_instance(&window_desktop);

    LoadedWindow loaded = load_main_window();
    auto engine = std::move(loaded.engine);
    QQuickWindow* window = loaded.window;
    if (window == nullptr) {
        std::cerr << "the main window could not be created\n";
        return 3;
    }

    ControllerEnvironment env = environment_in(dir);
    env.list_ports = [port] { return std::vector<PortEntry>{{port, "Bringup Board"}}; };
    const char* args[] = {"kelvo-tool", "--port", port.c_str(), "--connect"};
    std::ostringstream out;
    const CommandLineStart command_line = run_command_line(4, args, out);
    auto started = Controller::start(state, desktop, command_line, std::move(env));
    if (auto* failed = std::get_if<Failure>(&started)) {
        std::cerr << failed->text << '\n';
        return 3;
    }
    Controller& controller = *std::get<std::unique_ptr<Controller>>(started);
    controller.attach_window(*window);

    for (int row = 0; row < AppState::scope_row_count; ++row)
        state.set_scope_enabled(row, row == 0);
    state.set_scope_pattern(0, QStringLiteral("v="));
    state.start_scope();
    state.toggle_scope_csv();
    state.set_scope_pattern(5, QStringLiteral("edited="));
    // The next save is the ending's.
    armed_stall.store(stall);

    QTimer report;
    bool ready = false;
    int shown = 0;
    QObject::connect(&report, &QTimer::timeout, [&] {
        if (!ready && state.connected() && state.scope_csv_logging()) {
            ready = true;
            say("ready");
        }
        const auto* series = static_cast<ScopeSeriesModel*>(state.scope_series());
        if (series->size() > 0 && series->at(0).sample_count != shown) {
            shown = series->at(0).sample_count;
            say("shown " + std::to_string(shown));
        }
    });
    report.start(10);

    if (stop == Stop::port_open)
        stop_here();
    return run_to_end(controller, engine, std::move(on_signal));
}

int run_stuck(OrFailure<std::unique_ptr<EndOnSignal>> on_signal)
{
    if (auto* failed = std::get_if<Failure>(&on_signal)) {
        std::cerr << failed->text << '\n';
        return 3;
    }
    std::get<std::unique_ptr<EndOnSignal>>(on_signal)->listen([] {
        say("ending");
        std::this_thread::sleep_for(std::chrono::minutes(10));
        QCoreApplication::exit(0);
    });
    say("ready");
    return QCoreApplication::exec();
}

} // namespace
} // namespace kelvo

// The system's calls that the settings save stalls in, standing in for the C library's in
// this whole program; every call but the stalled save's passes straight through.
extern "C" int open(const char* path, int flags, ...)
{
    static const auto real = reinterpret_cast<int (*)(const char*, int, ...)>(::dlsym(RTLD_NEXT, "open"));
    va_list args;
    va_start(args, flags);
    const mode_t mode = kelvo::needs_mode(flags) ? va_arg(args, mode_t) : 0;
    va_end(args);
    return kelvo::after_create(real(path, flags, mode), path);
}

extern "C" int openat(int dir, const char* path, int flags, ...)
{
    static const auto real = reinterpret_cast<int (*)(int, const char*, int, ...)>(::dlsym(RTLD_NEXT, "openat"));
    va_list args;
    va_start(args, flags);
    const mode_t mode = kelvo::needs_mode(flags) ? va_arg(args, mode_t) : 0;
    va_end(args);
    return kelvo::after_create(real(dir, path, flags, mode), path);
}

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    kelvo::before_sync(fd);
    return real(fd);
}

int main(int argc, char** argv)
{
    // As the program does: first of all.
    auto on_signal = kelvo::EndOnSignal::install();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    using kelvo::Stall;
    using kelvo::Stop;
    const bool board = (argc == 4 || argc == 5) && std::strcmp(argv[1], "board") == 0;
    const char* stop_name = board && argc == 5 ? argv[4] : "";
    const Stop stop = std::strcmp(stop_name, "before-application") == 0 ? Stop::before_application
                      : std::strcmp(stop_name, "port-open") == 0        ? Stop::port_open
                                                                        : Stop::none;
    const Stall stall = std::strcmp(stop_name, "stall-create") == 0 ? Stall::create
                        : std::strcmp(stop_name, "stall-sync") == 0 ? Stall::sync
                                                                    : Stall::none;
    if (stop == Stop::before_application)
        kelvo::stop_here();
    QGuiApplication app(argc, argv);
    kelvo::use_stand_in_fonts();
    if (board && (argc == 4 || stop != Stop::none || stall != Stall::none))
        return kelvo::run_on_board(argv[2], argv[3], stop, stall, std::move(on_signal));
    if (argc == 2 && std::strcmp(argv[1], "stuck") == 0)
        return kelvo::run_stuck(std::move(on_signal));
    std::cerr << "usage: signalled_program board PORT DIR [before-application | port-open | stall-create | "
                 "stall-sync] | "
                 "signalled_program stuck\n";
    return 2;
}
