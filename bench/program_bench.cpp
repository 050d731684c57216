// The whole program against the board stand-in, as a user runs it on a desktop: the real
// window with the scene graph chosen as at start-up, the controller and the serial worker,
// fed board text at the line rate of 6 Mbaud (600 KB/s) and at 100 lines/s (three new rows a
// poll tick), and connected but idle. Beside it, in the same run and on the same streams, a
// plain reader: `cat` of a pseudo-terminal into a file.
//
// Reported: the CPU of the program (all its threads but the stand-in's) and of the reader,
// their ratio, the frames the window drew and the window thread's time per frame.
//
// Needs a display: the one in DISPLAY or WAYLAND_DISPLAY, else an Xvfb started here, which,
// like a machine without a GPU, offers OpenGL only as a software rasterizer. Qt's own
// variables (QT_QUICK_BACKEND=software, QSG_RHI_BACKEND=opengl) force a scene graph, as they
// do for the program. Run by hand (~70 s); the exit status is 1 when the program saw no
// lines or the reader got fewer bytes than were sent.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "app/main/command_line.hpp"
#include "app/main/controller.hpp"
#include "app/main/scene_graph_choice.hpp"
#include "app/state/app_state.hpp"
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
constexpr auto settle_time = 1s; // after a stream starts, before measuring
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
// one in six coloured. `lines` of them.
std::string board_text(std::size_t lines, std::uint32_t seed)
{
    static constexpr std::string_view words =
        "wifi: rssi=-42 snr=31 rate=MCS7 tx_ok=123456 rx_ok=654321 phy_err=3 beacon lost, scan done ch=36 "
        "bw=80 agc=0x1f3 tsf=0x0009ab12 ";
    std::mt19937 rng(seed);
    std::string out;
    for (std::size_t i = 0; i < lines; ++i) {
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

struct Stream {
    const char* name;
    std::string piece;               // written whole, over and over
    std::uint64_t bytes_per_second;  // pace
    std::size_t lines_per_piece;
};

// --- the plain reader -----------------------------------------------------------------------

struct ReaderResult {
    double cpu_seconds = 0;
    std::uintmax_t bytes = 0;
    std::uint64_t written = 0;
};

// `cat` of a fresh stand-in's pseudo-terminal (in raw mode, as a terminal program sets it)
// into a file, fed `stream` for the measuring time.
ReaderResult run_reader(const Stream& stream, const std::filesystem::path& dir)
{
    ReaderResult result;
    FakeBoard board("ttyCAT0");
    const std::filesystem::path out = dir / "cat.out";
    const std::string script = "stty raw -echo <'" + board.path().string() + "' && exec cat '" +
                               board.path().string() + "' >'" + out.string() + "'";
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return result;
    if (board.wait_for_peer(true)) {
        std::this_thread::sleep_for(200ms); // stty has let go; cat holds the port
        auto written = board.flood(stream.piece, measure_time + settle_time + 1s, stream.bytes_per_second);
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
    std::error_code ec;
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

ProgramResult measure_program(FakeBoard& board, const Stream* stream, FrameCounter& frames)
{
    ProgramResult result;
    std::future<std::uint64_t> written;
    if (stream) {
        written = board.flood(stream->piece, measure_time + settle_time + 1s, stream->bytes_per_second);
        run_events_for(settle_time);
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
    if (stream) {
        while (written.wait_for(0s) != std::future_status::ready)
            run_events_for(50ms);
        result.written = written.get();
        run_events_for(500ms); // the backlog drains before the next phase
    }
    return result;
}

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
        auto thread_cpu = [] {
            timespec t{};
            ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
        };
        const double start = thread_cpu();
        while (!stop_) {
            std::this_thread::sleep_for(period);
            cpu_ = thread_cpu() - start;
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
            const int spawned =
                ::posix_spawnp(&pid_, "Xvfb", &quiet, nullptr, const_cast<char* const*>(argv), environ);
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
    case SceneGraphChoice::Outcome::UserChoice:
        return "as Qt's variables say";
    case SceneGraphChoice::Outcome::OpenGL:
        return "OpenGL on a GPU";
    case SceneGraphChoice::Outcome::Software:
        return "software (OpenGL would draw on the CPU)";
    case SceneGraphChoice::Outcome::NoAnswer:
        return "software (OpenGL gave no answer)";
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
    OwnDisplay own_display;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !own_display.start()) {
        std::fprintf(stderr, "no display, and Xvfb could not be started\n");
        return 2;
    }

    SceneGraphChoice scene_graph = SceneGraphChoice::start(argc, argv);
    QGuiApplication app(argc, argv);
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
    QObject::connect(window, &QQuickWindow::beforeFrameBegin, window,
                     [&frames] { frames.started = frames.clock.nsecsElapsed(); }, Qt::DirectConnection);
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
    if (auto* failed = std::get_if<std::string>(&started)) {
        std::fprintf(stderr, "%s\n", failed->c_str());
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
    run_events_for(2s); // the window has drawn itself and settled

    // ~6 KB pieces every 10 ms at the line rate, as a USB adapter hands them over; three
    // lines every 30 ms at 100 lines/s, a poll tick's worth.
    const std::string fast_piece = board_text(75, 1);
    const std::string slow_piece = board_text(3, 2);
    const Stream streams[] = {
        {"600 KB/s", fast_piece, line_rate, 75},
        {"100 lines/s", slow_piece, slow_piece.size() * 100 / 3, 3},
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
    std::map<std::string, std::pair<ReaderResult, ProgramResult>> results;
    const int lines_before = state.line_count();
    for (const Stream& stream : streams) {
        ReaderResult reader = run_reader(stream, dir.path());
        ProgramResult program = measure_program(board, &stream, frames);
        results[stream.name] = {reader, program};
    }
    const bool lines_seen = state.line_count() > lines_before || state.line_count() >= state.row_count();
    const double load_after = load_average();
    controller.shut_down();

    const double seconds = std::chrono::duration<double>(measure_time).count();
    std::printf("\n==== the whole program against a plain reader ====\n");
    std::printf("scene graph: %s (%s)\n", outcome_text(outcome),
                QQuickWindow::sceneGraphBackend().isEmpty() ? "Qt's default"
                                                             : qPrintable(QQuickWindow::sceneGraphBackend()));
    std::printf("machine: %u cores, load average %.1f before, %.1f after\n", std::thread::hardware_concurrency(),
                load_before, load_after);
    std::printf("%-12s %10s %10s %8s %10s %12s %14s\n", "stream", "program", "cat", "ratio", "frames/s",
                "ms a frame", "window thread");
    bool complete = lines_seen;
    for (const Stream& stream : streams) {
        const auto& [reader, program] = results[stream.name];
        const double program_pct = 100.0 * program.cpu_seconds / seconds;
        const double reader_pct = 100.0 * reader.cpu_seconds / seconds;
        std::printf("%-12s %9.1f%% %9.1f%% %7.1fx %10.1f %12.2f %11.2f ms/f\n", stream.name, program_pct, reader_pct,
                    reader_pct > 0 ? program_pct / reader_pct : 0.0, static_cast<double>(program.frames) / seconds,
                    program.frames ? 1e3 * program.frame_seconds / static_cast<double>(program.frames) : 0.0,
                    program.frames ? 1e3 * program.window_thread_seconds / static_cast<double>(program.frames) : 0.0);
        if (reader.bytes < reader.written)
            complete = false;
    }
    std::printf("%-12s %9.2f%% %9.2f%% %7.1fx %10.1f   (beside it: a bare 33 ms wake-up)\n", "idle",
                100.0 * idle.cpu_seconds / seconds, 100.0 * bare_idle / seconds,
                bare_idle > 0 ? idle.cpu_seconds / bare_idle : 0.0, static_cast<double>(idle.frames) / seconds);
    std::printf("(CPU as %% of one core over %.0f s; \"ms a frame\" from the start of a frame to its end; "
                "\"window thread\" its CPU per frame drawn)\n",
                seconds);
    if (!lines_seen)
        std::printf("FAILED: the window showed no lines\n");
    for (const Stream& stream : streams) {
        const ReaderResult& reader = results[stream.name].first;
        if (reader.bytes < reader.written)
            std::printf("FAILED: cat got %ju of %llu bytes at %s\n", reader.bytes,
                        static_cast<unsigned long long>(reader.written), stream.name);
    }
    return complete ? 0 : 1;
}
