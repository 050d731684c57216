// The whole program against the board stand-in, as a user runs it on a desktop: the real
// window with the scene graph chosen as at start-up, the controller and the serial worker,
// fed board text at the line rate of 6 Mbaud (600 KB/s) and at 100 lines/s (three new rows a
// poll tick), and connected but idle. Beside it, in the same run and on the same streams,
// plain readers: `cat` of a pseudo-terminal into a file, and picocom logging it to a file
// where picocom is installed. Then the scope on a stream of short lines that each carry one
// value of a saw-tooth from 0 to 99 (some 20,000 samples a second at the line rate, a noisy
// series: every pixel column of its plot spans the whole range): stopped, and running with
// one, three and six series on its default window of 100 s, each measured once that is full.
//
// Reported: the CPU of the program (all its threads but the stand-in's) and of the readers,
// their ratio, the frames the window drew and the window thread's time per frame; for the
// scope, the CPU and resident memory running against stopped and how long a menu takes to
// open.
//
// Needs a display: the one in DISPLAY or WAYLAND_DISPLAY, else an Xvfb started here, which,
// like a machine without a GPU, offers OpenGL only as a software rasterizer. Qt's own
// variables (QT_QUICK_BACKEND=software, QSG_RHI_BACKEND=opengl) force a scene graph, as they
// do for the program. Run by hand (~10 min); the exit status is 1 when the program saw no
// lines, a reader got fewer bytes than were sent, the scope took no samples or a menu did not
// open.
//
// Options: --scope-series=1,3,6 the series counts the scope runs with, in turn; --scope-only
// leaves out the plain readers and the log streams; --rows=N keeps N rows in the log instead
// of the default.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/qml_desktop.hpp"
#include "app/desktop/stand_in_fonts.hpp"
#include "app/command_line/command_line.hpp"
#include "app/controller/controller.hpp"
#include "app/main/scene_graph_choice.hpp"
#include "app/state/app_state.hpp"
#include "bench/thread_cpu.hpp"
#include "tests/support/fake_board.hpp"
#include "tests/support/frame_encoding.hpp"
#include "tests/support/temp_dir.hpp"

Q_IMPORT_QML_PLUGIN(KelvoPlugin)
Q_IMPORT_QML_PLUGIN(Kelvo_UiPlugin)

extern char** environ;

namespace kelvo {
namespace {

using namespace std::chrono_literals;

constexpr auto measure_time = 10s;
constexpr auto settle_time = 1s;         // after a stream starts, before measuring
constexpr auto scope_window_fill = 100s; // the scope's default window, filled at the line rate
constexpr std::uint64_t line_rate = 600000;

// --- CPU time -------------------------------------------------------------------------------

double clock_ticks() { return static_cast<double>(::sysconf(_SC_CLK_TCK)); }

// utime + stime from a /proc/.../stat file, in seconds.
double stat_cpu_seconds(const std::filesystem::path& stat_file)
{
    std::ifstream in(stat_file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0;
    double system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            user = std::stod(field);
        if (i == 15) {
            system = std::stod(field);
            break;
        }
    }
    return (user + system) / clock_ticks();
}

// This process, without the board stand-in's threads; and its window thread alone.
struct ProgramCpu {
    double program = 0;
    double window_thread = 0;
};

ProgramCpu program_cpu()
{
    ProgramCpu cpu;
    cpu.program = stat_cpu_seconds("/proc/self/stat");
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("board-", 0) == 0)
            cpu.program -= stat_cpu_seconds(task.path() / "stat");
        if (task.path().filename() == std::to_string(::getpid()))
            cpu.window_thread = stat_cpu_seconds(task.path() / "stat");
    }
    return cpu;
}

// --- the streams ----------------------------------------------------------------------------

// Board text: console lines of 40 to 120 characters, one in three framed on a core channel,
// one in six coloured. `lines` of them, numbered from `first`.
std::string board_text(std::size_t first, std::size_t lines, std::uint32_t seed)
{
    static constexpr std::string_view words =
        "wifi: rssi=-42 snr=31 rate=MCS7 tx_ok=123456 rx_ok=654321 phy_err=3 beacon lost, scan done ch=36 "
        "bw=80 agc=0x1f3 tsf=0x0009ab12 ";
    std::mt19937 rng(seed);
    std::string out;
    for (std::size_t i = first; i < first + lines; ++i) {
        char head[24];
        std::snprintf(head, sizeof head, "seq=%07zu ", i);
        std::string line = head + std::string(words.substr(0, 28 + rng() % 80));
        if (rng() % 6 == 0)
            line = "\x1B[32m" + line + "\x1B[0m";
        line += "\r\n";
        const auto channel = static_cast<std::uint32_t>(rng() % 6);
        out += channel < 2 ? encode_frames(static_cast<std::uint8_t>(channel + 1), line) : line;
    }
    return out;
}

// `count` pieces of `lines` lines each, every line numbered apart: more lines than the log
// keeps, so each poll tick brings rows the view has not shown yet, as a board's log does.
std::vector<std::string> board_pieces(std::size_t count, std::size_t lines, std::uint32_t seed)
{
    std::vector<std::string> pieces;
    for (std::size_t k = 0; k < count; ++k)
        pieces.push_back(board_text(k * lines, lines, seed + static_cast<std::uint32_t>(k)));
    return pieces;
}

struct Stream {
    const char* name;
    std::vector<std::string> pieces; // written whole, in turn, over and over
    std::uint64_t bytes_per_second;  // pace
    std::size_t lines_per_piece;
};

// --- the plain reader -----------------------------------------------------------------------

struct ReaderResult {
    double cpu_seconds = 0;
    std::uintmax_t bytes = 0;
    std::uint64_t written = 0;
};

// A plain reader: `cat` of a pseudo-terminal into a file, and picocom (where it is
// installed) logging the port to a file with its terminal output thrown away.
enum class Reader { Cat, Picocom };

const char* reader_name(Reader reader) { return reader == Reader::Cat ? "cat" : "picocom"; }

bool picocom_installed() { return std::system("command -v picocom >/dev/null 2>&1") == 0; }

// `reader` on a fresh stand-in's pseudo-terminal (in raw mode, as a terminal program sets it),
// fed `stream` for the measuring time.
ReaderResult run_reader(Reader reader, const Stream& stream, const std::filesystem::path& dir)
{
    ReaderResult result;
    FakeBoard board(reader == Reader::Cat ? "ttyCAT0" : "ttyPICO0");
    const std::string port = "'" + board.path().string() + "'";
    const std::filesystem::path out = dir / (std::string(reader_name(reader)) + ".out");
    std::error_code ec;
    std::filesystem::remove(out, ec);
    // picocom ends when its input ends: it reads a pipe of its own that nobody writes to.
    const std::filesystem::path idle_input = dir / "picocom.in";
    std::filesystem::remove(idle_input, ec);
    const std::string script = reader == Reader::Cat
                                   ? "stty raw -echo <" + port + " && exec cat " + port + " >'" + out.string() + "'"
                                   : "mkfifo '" + idle_input.string() +
                                         "' && exec picocom -q --nolock -b 921600 --logfile '" + out.string() + "' " +
                                         port + " <>'" + idle_input.string() + "' >/dev/null 2>&1";
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    // In a process group of its own: picocom ends by signalling its whole group.
    posix_spawnattr_t own_group;
    posix_spawnattr_init(&own_group);
    posix_spawnattr_setflags(&own_group, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&own_group, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, "sh", nullptr, &own_group, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&own_group);
    if (spawned != 0)
        return result;
    if (board.wait_for_peer(true)) {
        std::this_thread::sleep_for(200ms); // the reader holds the port, set up
        auto written = board.flood(stream.pieces, measure_time + settle_time + 1s, stream.bytes_per_second);
        std::this_thread::sleep_for(settle_time);
        const std::filesystem::path stat = "/proc/" + std::to_string(pid) + "/stat";
        const double before = stat_cpu_seconds(stat);
        std::this_thread::sleep_for(measure_time);
        result.cpu_seconds = stat_cpu_seconds(stat) - before;
        result.written = written.get();
        std::this_thread::sleep_for(300ms); // the last bytes reach the file
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.bytes = std::filesystem::file_size(out, ec);
    return result;
}

// --- the program ----------------------------------------------------------------------------

void run_events_for(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

struct FrameCounter {
    std::uint64_t frames = 0;
    double frame_seconds = 0; // from the start of a frame to its end, summed
    QElapsedTimer clock;
    std::optional<qint64> started;
};

struct ProgramResult {
    double cpu_seconds = 0;
    double window_thread_seconds = 0;
    std::uint64_t frames = 0;
    double frame_seconds = 0;
    std::uint64_t written = 0;
};

// The program's CPU over the measuring time, `lead` after `stream` started. With
// `while_streaming`, that runs next, while the stream still flows.
ProgramResult measure_program(FakeBoard& board, const Stream* stream, FrameCounter& frames,
                              std::chrono::milliseconds lead = settle_time,
                              const std::function<void()>& while_streaming = {})
{
    ProgramResult result;
    std::future<std::uint64_t> written;
    if (stream) {
        // Long enough for what runs after the measuring time; ended early once that is done.
        const auto after = while_streaming ? std::chrono::milliseconds(60s) : std::chrono::milliseconds(1s);
        written = board.flood(stream->pieces, lead + measure_time + after, stream->bytes_per_second);
        run_events_for(lead);
    }
    const ProgramCpu before = program_cpu();
    const std::uint64_t frames_before = frames.frames;
    const double frame_time_before = frames.frame_seconds;
    run_events_for(measure_time);
    const ProgramCpu after = program_cpu();
    result.cpu_seconds = after.program - before.program;
    result.window_thread_seconds = after.window_thread - before.window_thread;
    result.frames = frames.frames - frames_before;
    result.frame_seconds = frames.frame_seconds - frame_time_before;
    if (while_streaming) {
        while_streaming();
        board.stop_flood();
    }
    if (stream) {
        while (written.wait_for(0s) != std::future_status::ready)
            run_events_for(50ms);
        result.written = written.get();
        run_events_for(500ms); // the backlog drains before the next phase
    }
    return result;
}

// --- the scope at the line rate -------------------------------------------------------------

// Console lines of about 30 bytes, each carrying one value of a saw-tooth from 0 to 99 after
// one of `series` patterns, "saw1=" to "saw6=", in turn: at 600 KB/s some 20,000 samples a
// second in all. `count` pieces of `lines` lines.
std::vector<std::string> saw_pieces(std::size_t count, std::size_t lines, std::size_t series)
{
    std::vector<std::string> pieces;
    std::size_t n = 0;
    for (std::size_t k = 0; k < count; ++k) {
        std::string piece;
        for (std::size_t i = 0; i < lines; ++i, ++n) {
            char line[80];
            std::snprintf(line, sizeof line, "[dsp] seq=%07zu saw%zu=%+06ld\r\n", n, n % series + 1,
                          static_cast<long>(n % 100));
            piece += line;
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// This process's resident memory, in MiB.
double resident_mib()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// How long the window takes to answer a click on a menu title: from the moment of the click
// to the end of the first frame drawn with the menu open. The click is due at a set moment,
// but like the desktop's input it is only taken once the window thread is back in its event
// loop, so a busy thread shows as the wait. `trials` openings, each closed again before the
// next and due at a moment spread over 1.5 s from there, so that they fall anywhere in the
// scope's rebuild cycle (330 ms, or longer while a rebuild takes long).
std::vector<double> menu_open_seconds(QQuickWindow& window, FrameCounter& frames, int trials)
{
    std::vector<double> seconds;
    // The visible item named `name` in the window, popups included (they draw in its overlay).
    const auto shown = [&window](const char* name) -> QQuickItem* {
        std::vector<QQuickItem*> todo{window.contentItem()};
        while (!todo.empty()) {
            QQuickItem* at = todo.back();
            todo.pop_back();
            if (at->isVisible() && at->objectName() == QLatin1String(name))
                return at;
            for (QQuickItem* child : at->childItems())
                todo.push_back(child);
        }
        return nullptr;
    };
    QQuickItem* title = shown("editMenuButton");
    if (title == nullptr)
        return seconds;
    const QPoint centre = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();
    for (int i = 0; i < trials; ++i) {
        QElapsedTimer clock;
        clock.start();
        const auto due = std::chrono::milliseconds(100 + (i * 397) % 1500);
        bool open = false;
        std::uint64_t frames_when_open = 0;
        QEventLoop loop;
        QTimer::singleShot(due, Qt::PreciseTimer, &loop,
                           [&] { QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre); });
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (clock.elapsed() > 10000)
                loop.quit();
            if (clock.elapsed() < due.count())
                return;
            if (!open) {
                open = shown("menuPanel") != nullptr;
                frames_when_open = frames.frames;
            } else if (frames.frames > frames_when_open) {
                loop.quit();
            }
        });
        check.start(1);
        loop.exec();
        if (!open)
            continue;
        seconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9 - std::chrono::duration<double>(due).count());
        // Escape closes it, as it would for the user.
        QTest::keyClick(&window, Qt::Key_Escape);
    }
    run_events_for(300ms);
    std::sort(seconds.begin(), seconds.end());
    return seconds;
}

struct ScopeResult {
    std::size_t series = 0; // 0: the scope stopped
    ProgramResult program;
    double resident_mib = 0;
    std::vector<double> menu_seconds; // sorted
    int samples = 0;                  // the series' count when the measuring time ended
};

// --- the idle floor ---------------------------------------------------------------------------

// What the program's one timer costs by itself: a thread that only wakes every 33 ms (the
// window's poll tick; the worker sleeps until the board or a command wakes it), measured
// while the idle program is measured. Below this an idle program cannot go without
// changing its design.
class BareWakeups {
public:
    BareWakeups() : ticks_([this] { loop(33ms); }) {}
    ~BareWakeups()
    {
        stop_ = true;
        ticks_.join();
    }
    double cpu_seconds() const { return cpu_.load(); }

private:
    void loop(std::chrono::milliseconds period)
    {
        const double start = this_thread_cpu_seconds();
        while (!stop_) {
            std::this_thread::sleep_for(period);
            cpu_ = this_thread_cpu_seconds() - start;
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<double> cpu_{0.0};
    std::thread ticks_;
};

// --- the display ----------------------------------------------------------------------------

// An Xvfb on the first free display number, when there is no display to use.
class OwnDisplay {
public:
    bool start()
    {
        for (int n = 90; n < 140; ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            const std::string display = ":" + std::to_string(n);
            const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1400x900x24", "-nolisten", "tcp", nullptr};
            posix_spawn_file_actions_t quiet;
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
            const int spawned = ::posix_spawnp(&pid_, "Xvfb", &quiet, nullptr, const_cast<char* const*>(argv), environ);
            posix_spawn_file_actions_destroy(&quiet);
            if (spawned != 0)
                return false;
            for (int i = 0; i < 100 && !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
                std::this_thread::sleep_for(50ms);
            ::setenv("DISPLAY", display.c_str(), 1);
            return true;
        }
        return false;
    }
    ~OwnDisplay()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

const char* outcome_text(SceneGraphChoice::Outcome outcome)
{
    switch (outcome) {
    case SceneGraphChoice::Outcome::UserChoice: return "as Qt's variables say";
    case SceneGraphChoice::Outcome::OpenGL: return "OpenGL on a GPU";
    case SceneGraphChoice::Outcome::Software: return "software (OpenGL would draw on the CPU)";
    case SceneGraphChoice::Outcome::NoAnswer: return "software (OpenGL gave no answer)";
    }
    return "";
}

double load_average()
{
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    return one;
}

} // namespace
} // namespace kelvo

int main(int argc, char** argv)
{
    using namespace kelvo;
    std::vector<std::size_t> scope_series{1, 3, 6};
    bool scope_only = false;
    int rows = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scope-only") {
            scope_only = true;
        } else if (arg.rfind("--rows=", 0) == 0) {
            rows = std::max(1, std::stoi(arg.substr(7)));
        } else if (arg.rfind("--scope-series=", 0) == 0) {
            scope_series.clear();
            std::istringstream counts(arg.substr(15));
            std::string count;
            while (std::getline(counts, count, ','))
                scope_series.push_back(std::clamp<std::size_t>(std::stoul(count), 1, 6));
        }
    }
    OwnDisplay own_display;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !own_display.start()) {
        std::fprintf(stderr, "no display, and Xvfb could not be started\n");
        return 2;
    }

    SceneGraphChoice scene_graph = SceneGraphChoice::start(argc, argv);
    QGuiApplication app(argc, argv);
    use_stand_in_fonts();
    AppState state;
    QmlDesktop desktop;
    desktop.set_failure_report([&state](const QString& text) { state.set_status_text(text); });
    AppState::set_qml_instance(&state);
    QmlDesktop::set_qml_instance(&desktop);
    const SceneGraphChoice::Outcome outcome = scene_graph.apply();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (window == nullptr) {
        std::fprintf(stderr, "the main window could not be created\n");
        return 2;
    }
    FrameCounter frames;
    frames.clock.start();
    QObject::connect(
        window, &QQuickWindow::beforeFrameBegin, window, [&frames] { frames.started = frames.clock.nsecsElapsed(); },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::afterFrameEnd, window,
        [&frames] {
            ++frames.frames;
            if (frames.started)
                frames.frame_seconds += static_cast<double>(frames.clock.nsecsElapsed() - *frames.started) / 1e9;
            frames.started.reset();
        },
        Qt::DirectConnection);

    TempDir dir("kelvo-program-bench-");
    FakeBoard board("ttyBENCH0");
    ControllerEnvironment env;
    env.settings_file = dir.path() / "Setting.json";
    env.log_dir = dir.path() / "log";
    env.exe_dir = dir.path();
    env.list_ports = [&board] { return std::vector<PortEntry>{{board.path().string(), "Bringup Board"}}; };
    const std::string port = board.path().string();
    const char* args[] = {"kelvo-tool", "--port", port.c_str(), "--connect"};
    std::ostringstream ignored;
    const CommandLineStart command_line = run_command_line(4, args, ignored);
    auto started = Controller::start(state, desktop, command_line, env);
    if (auto* failed = std::get_if<Failure>(&started)) {
        std::fprintf(stderr, "%s\n", failed->text.c_str());
        return 2;
    }
    Controller& controller = *std::get<std::unique_ptr<Controller>>(started);
    controller.attach_window(*window);
    for (int i = 0; i < 100 && !state.connected(); ++i)
        run_events_for(50ms);
    if (!state.connected()) {
        std::fprintf(stderr, "the program did not connect to the stand-in\n");
        return 2;
    }
    if (rows > 0)
        state.settings_accepted(QString::number(rows), QString::number(state.log_size()), state.show_timestamps(),
                                state.day_theme());
    run_events_for(2s); // the window has drawn itself and settled

    // ~6 KB pieces every 10 ms at the line rate, as a USB adapter hands them over; three
    // lines every 30 ms at 100 lines/s, a poll tick's worth.
    const std::vector<std::string> fast_pieces = board_pieces(40, 75, 1);
    const std::vector<std::string> slow_pieces = board_pieces(1000, 3, 2);
    std::size_t slow_bytes = 0;
    for (const std::string& piece : slow_pieces)
        slow_bytes += piece.size();
    const Stream streams[] = {
        {"600 KB/s", fast_pieces, line_rate, 75},
        {"100 lines/s", slow_pieces, slow_bytes * 100 / (3 * slow_pieces.size()), 3},
    };

    const double load_before = load_average();
    double bare_idle = 0;
    ProgramResult idle;
    {
        BareWakeups bare;
        // The bare threads are part of this process: take them out of the program's figure.
        const double bare_before = bare.cpu_seconds();
        idle = measure_program(board, nullptr, frames);
        bare_idle = bare.cpu_seconds() - bare_before;
        idle.cpu_seconds -= bare_idle;
    }
    struct StreamResult {
        ReaderResult cat;
        std::optional<ReaderResult> picocom;
        ProgramResult program;
    };
    const bool with_picocom = picocom_installed();
    std::map<std::string, StreamResult> results;
    const int lines_before = state.line_count();
    for (const Stream& stream : streams) {
        if (scope_only)
            break;
        StreamResult& result = results[stream.name];
        result.cat = run_reader(Reader::Cat, stream, dir.path());
        if (with_picocom)
            result.picocom = run_reader(Reader::Picocom, stream, dir.path());
        result.program = measure_program(board, &stream, frames);
    }
    const bool lines_seen = state.line_count() > lines_before || state.line_count() >= state.row_count();

    // The scope on the same stream and the stream without it, both at the line rate: the scope
    // stopped with the log in view, then running with its page in view, with 1, 3, 6 series
    // (patterns "saw1=" on), on its default window, which fills before the measuring starts.
    constexpr int menu_trials = 20;
    const auto measure_menu = [&](ScopeResult& into) {
        into.resident_mib = resident_mib();
        into.menu_seconds = menu_open_seconds(*window, frames, menu_trials);
    };
    const auto saw_stream = [](std::size_t series) {
        return Stream{"saw lines", saw_pieces(40, 200, series), line_rate, 200};
    };
    ScopeResult scope_stopped;
    {
        const Stream stream = saw_stream(1);
        scope_stopped.program =
            measure_program(board, &stream, frames, settle_time, [&] { measure_menu(scope_stopped); });
    }
    std::vector<ScopeResult> scope_running;
    const std::array<void (AppState::*)(const bool&), 6> enable{
        &AppState::set_scope_y1_enabled, &AppState::set_scope_y2_enabled, &AppState::set_scope_y3_enabled,
        &AppState::set_scope_y4_enabled, &AppState::set_scope_y5_enabled, &AppState::set_scope_y6_enabled};
    const std::array<void (AppState::*)(const QString&), 6> set_pattern{
        &AppState::set_scope_y1_pattern, &AppState::set_scope_y2_pattern, &AppState::set_scope_y3_pattern,
        &AppState::set_scope_y4_pattern, &AppState::set_scope_y5_pattern, &AppState::set_scope_y6_pattern};
    for (const std::size_t count : scope_series) {
        ScopeResult& result = scope_running.emplace_back();
        result.series = count;
        for (std::size_t i = 0; i < enable.size(); ++i) {
            (state.*enable[i])(i < count);
            (state.*set_pattern[i])(QStringLiteral("saw%1=").arg(i + 1));
        }
        state.set_scope_x_text(QString());
        state.set_scope_window_text(QStringLiteral("100"));
        QMetaObject::invokeMethod(window, "select_page", Q_ARG(QVariant, 3));
        state.start_scope();
        const Stream stream = saw_stream(count);
        result.program = measure_program(board, &stream, frames, scope_window_fill + settle_time, [&] {
            QAbstractItemModel* series = state.scope_series();
            if (series != nullptr && series->rowCount() > 0)
                result.samples = series->index(0, 0).data(series->roleNames().key("sample_count")).toInt();
            measure_menu(result);
        });
        state.stop_scope();
        // The tab again: back to the log, as before the next case.
        QMetaObject::invokeMethod(window, "select_page", Q_ARG(QVariant, 3));
    }
    const double load_after = load_average();
    controller.shut_down();

    const double seconds = std::chrono::duration<double>(measure_time).count();
    auto percent = [seconds](double cpu_seconds) { return 100.0 * cpu_seconds / seconds; };
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("\n==== the whole program against plain readers ====\n");
    std::printf("scene graph: %s (%s)\n", outcome_text(outcome),
                QQuickWindow::sceneGraphBackend().isEmpty() ? "Qt's default"
                                                            : qPrintable(QQuickWindow::sceneGraphBackend()));
    std::printf("machine: %u cores, load average %.1f before, %.1f after\n", std::thread::hardware_concurrency(),
                load_before, load_after);
    std::printf("log: %d rows kept\n", state.row_count());
    if (!with_picocom)
        std::printf("picocom is not installed: only cat is measured beside the program\n");
    std::printf("%-12s %9s %8s %8s %9s %8s %9s %11s %14s\n", "stream", "program", "cat", "ratio", "picocom", "ratio",
                "frames/s", "ms a frame", "window thread");
    bool complete = lines_seen || scope_only;
    for (const Stream& stream : streams) {
        if (scope_only)
            break;
        const StreamResult& r = results[stream.name];
        const double program_pct = percent(r.program.cpu_seconds);
        const double cat_pct = percent(r.cat.cpu_seconds);
        std::printf("%-12s %8.1f%% %7.1f%% %7.1fx", stream.name, program_pct, cat_pct, ratio(program_pct, cat_pct));
        if (r.picocom) {
            const double picocom_pct = percent(r.picocom->cpu_seconds);
            std::printf(" %8.1f%% %7.1fx", picocom_pct, ratio(program_pct, picocom_pct));
        } else {
            std::printf(" %9s %8s", "-", "-");
        }
        std::printf(" %9.1f %11.2f %11.2f ms/f\n", static_cast<double>(r.program.frames) / seconds,
                    r.program.frames ? 1e3 * r.program.frame_seconds / static_cast<double>(r.program.frames) : 0.0,
                    r.program.frames ? 1e3 * r.program.window_thread_seconds / static_cast<double>(r.program.frames)
                                     : 0.0);
    }
    std::printf("%-12s %8.2f%% %7.2f%% %7.1fx   (beside it: a bare 33 ms wake-up; %.1f frames/s)\n", "idle",
                percent(idle.cpu_seconds), percent(bare_idle), ratio(idle.cpu_seconds, bare_idle),
                static_cast<double>(idle.frames) / seconds);
    std::printf("(CPU as %% of one core over %.0f s; \"ms a frame\" from the start of a frame to its end; "
                "\"window thread\" its CPU per frame drawn)\n",
                seconds);
    const auto median = [](const std::vector<double>& sorted) {
        return sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    };
    const auto longest = [](const std::vector<double>& sorted) { return sorted.empty() ? 0.0 : sorted.back(); };
    std::printf("\n==== the scope at the line rate (saw-tooth 0-99 lines, 600 KB/s, ~20,000 samples/s in all) ====\n");
    std::printf("%-30s %9s %9s %11s %12s %16s %9s %8s\n", "", "program", "frames/s", "ms a frame", "resident",
                "menu open", "/ stopped", "aim");
    const auto print_scope = [&](const char* name, const ScopeResult& r, double aim) {
        std::printf("%-30s %8.1f%% %9.1f %11.2f %8.0f MiB %6.3f / %.3f s", name, percent(r.program.cpu_seconds),
                    static_cast<double>(r.program.frames) / seconds,
                    r.program.frames ? 1e3 * r.program.frame_seconds / static_cast<double>(r.program.frames) : 0.0,
                    r.resident_mib, median(r.menu_seconds), longest(r.menu_seconds));
        if (aim > 0)
            std::printf(" %8.2fx %7.1fx", ratio(r.program.cpu_seconds, scope_stopped.program.cpu_seconds), aim);
        std::printf("\n");
    };
    print_scope("scope stopped, log in view", scope_stopped, 0);
    for (const ScopeResult& r : scope_running) {
        // The aims: one noisy series 1.5 x the program with the scope stopped, three 2 x, six 3 x.
        const double aim = r.series <= 1 ? 1.5 : r.series <= 3 ? 2.0 : 3.0;
        const std::string name = "running, " + std::to_string(r.series) + " series, window full";
        print_scope(name.c_str(), r, aim);
        std::printf("%-30s resident %+.0f MiB against stopped (aim <= +100), menu at most %.3f s (aim <= 0.1 s); "
                    "the first series holds %d samples\n",
                    "", r.resident_mib - scope_stopped.resident_mib, longest(r.menu_seconds), r.samples);
        if (r.samples == 0 || r.menu_seconds.size() != menu_trials) {
            complete = false;
            std::printf("FAILED: the scope took no samples or a menu did not open\n");
        }
    }
    std::printf("(\"menu open\": median / longest of %d clicks, from the click to the end of the first frame "
                "with the menu open)\n",
                menu_trials);

    if (!lines_seen && !scope_only)
        std::printf("FAILED: the window showed no lines\n");
    for (const Stream& stream : streams) {
        if (scope_only)
            break;
        const StreamResult& r = results[stream.name];
        for (const ReaderResult* reader : {&r.cat, r.picocom ? &*r.picocom : nullptr}) {
            if (reader == nullptr || reader->bytes >= reader->written)
                continue;
            complete = false;
            std::printf("FAILED: %s got %ju of %llu bytes at %s\n", reader == &r.cat ? "cat" : "picocom", reader->bytes,
                        static_cast<unsigned long long>(reader->written), stream.name);
        }
    }
    return complete ? 0 : 1;
}
