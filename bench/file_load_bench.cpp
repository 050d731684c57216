// Loading what the user points the window at: a command history (EDIT › HISTORY COMMANDS ›
// Load) and an auto script (Execute), each as large as the program takes, and a send with
// the largest history loaded. All of it runs on the window thread, so each must stay well
// inside the 0.2 s in which a menu has to open.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/script/script_feature.hpp"
#include "app/script/script_file.hpp"
#include "app/command/command_feature.hpp"
#include "core/history/history_file.hpp"
#include "tests/app/support/fake_desktop.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace kelvo;

// A controller's context whose sends go nowhere, with every file in a private folder.
struct Window {
    Window()
    {
        env.exe_dir = dir.path();
        state.set_connected(true);
    }
    QString file(const std::string& name, const std::string& content)
    {
        std::ofstream(dir.file(name), std::ios::binary) << content;
        return QString::fromStdString(dir.file(name).string());
    }

    TempDir dir;
    AppState state;
    FakeDesktop desktop;
    ControllerEnvironment env;
    ControllerContext context{state,
                              desktop,
                              env,
                              [](SerialCommand) {},
                              [] { return true; },
                              [] { return ChipId{0}; },
                              [] { return std::uint64_t{0}; },
                              [] { return QString(); },
                              [] {}};
};

// Lines of `line` + LF up to `size` bytes.
std::string lines_of(const std::string& line, std::size_t size)
{
    std::string out;
    out.reserve(size);
    while (out.size() + line.size() + 1 <= size)
        out += line + '\n';
    return out;
}

// The largest histories the program loads, in their worst shapes: as many one-character
// commands as the list holds, or one command that fills the file; and a file as large as
// the program reads of one-character commands, more than the list holds, which it refuses.
std::string history_of_kind(std::int64_t kind)
{
    switch (kind) {
    case 0: return lines_of("a", 2 * max_history_entries);
    case 1: return std::string(max_history_file_bytes - 1, 'a') + '\n';
    default: return lines_of("a", max_history_file_bytes);
    }
}

void BM_LoadLargestHistory(benchmark::State& state)
{
    Window w;
    CommandFeature entry(w.context);
    entry.install_handlers();
    w.desktop.next_path = w.file("history.txt", history_of_kind(state.range(0)));
    for (auto _ : state) {
        w.state.history_load();
        state.PauseTiming();
        w.state.history_clear_clicked();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLargestHistory)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A command sent with the largest history loaded: the history and its models take it in.
void BM_SendWithTheLargestHistory(benchmark::State& state)
{
    Window w;
    CommandFeature entry(w.context);
    entry.install_handlers();
    w.desktop.next_path = w.file("history.txt", history_of_kind(0));
    w.state.history_load();
    if (w.state.history_rows() == nullptr ||
        w.state.history_rows()->rowCount() < static_cast<int>(max_history_entries)) {
        state.SkipWithError("the history did not load");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        w.state.set_command_text(QStringLiteral("AT+N=%1").arg(n++ % 2));
        w.state.send_command();
    }
}
BENCHMARK(BM_SendWithTheLargestHistory)->Unit(benchmark::kMillisecond);

// Execute of the largest script, from the click to its first send: plain lines to send,
// pattern waits (each pattern compiled), or one line that fills the file.
void BM_ExecuteLargestScript(benchmark::State& state)
{
    Window w;
    ScriptFeature script(w.context);
    script.install_handlers();
    const std::size_t size = max_script_file_bytes;
    const std::string text = state.range(0) == 0   ? lines_of("AT+CMD=1", size)
                             : state.range(0) == 1 ? lines_of("pass_pattern=OK [0-9]+", size)
                                                   : std::string(size - 1, 'a') + '\n';
    w.file("example_script.txt", text);
    for (auto _ : state) {
        w.state.execute_script();
        state.PauseTiming();
        w.state.execute_script(); // stops it
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExecuteLargestScript)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
