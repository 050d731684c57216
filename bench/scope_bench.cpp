// The scope's work per poll tick: sampling a full tick's worth of lines (50,000, the most a
// tick takes) against six patterns, with and without the CSV log (and with the log's write
// calls alone, the least it can cost), and the view refresh of six series holding 10,000
// samples each, and 2,000,000 each (a 100 s window at the line rate). Both run on the UI
// thread inside a 33 ms tick, so each should stay under 5 ms. Then the plots: painting them,
// and a refresh with the painting of every card on a full window, from the samples to the
// pixels.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <memory>
#include <vector>

#include "app/scope/scope_plot.hpp"
#include "app/scope/scope_point_model.hpp"
#include "app/scope/scope_series_model.hpp"
#include "app/worker/channel.hpp"
#include "app/worker/serial_types.hpp"
#include "core/scope/scope_csv.hpp"
#include "core/scope/scope_csv_writer.hpp"
#include "core/scope/scope_run.hpp"
#include "tests/ui/support/scope_day_look.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace {

using kelvo::ReadLines;
using kelvo::ScopeRun;
using kelvo::ScopeSetup;
using kelvo::SharedLines;

constexpr std::size_t lines_per_tick = 50000;
// A 20 ms read at the line rate of 6 Mbaud brings about 12 KB, some 150 board lines.
constexpr std::size_t lines_per_read = 150;
constexpr double start_ms = 1772529302007.0;
// The screen of a card when the window is 1200 px wide.
constexpr std::size_t plot_columns = 1148;

const ScopeSetup six_series{{"sine=", "saw=", "tri=", "rnd=", "sqr=", "cos="}, std::nullopt, 100};

struct BoardLine {
    std::string_view prefix; // a constant, as the worker's prefixes are
    std::string text;
};

// Board output as the scope sees it: every pattern in turn, the later ones found only after
// the earlier ones were searched for in vain, and every fourth line matching nothing.
std::vector<BoardLine> board_lines()
{
    const char* names[] = {"sine=", "saw=", "tri=", "rnd=", "sqr=", "cos="};
    std::vector<BoardLine> lines;
    lines.reserve(lines_per_tick);
    for (std::size_t i = 0; i < lines_per_tick; ++i) {
        if (i % 4 == 3)
            lines.push_back({"[Core1] ", "wifi: rssi=-42 snr=31 rate=MCS7 tx_ok=123456 rx_ok=654321"});
        else
            lines.push_back({"[Core0] ", "dsp: " + std::string(names[i % 6]) +
                                             std::to_string(static_cast<long>(i % 2001) - 1000) +
                                             " gain=3 tick=" + std::to_string(i)});
    }
    return lines;
}

enum class Log {
    none,
    csv,
    // Only the CSV log's write calls: the rows of a tick made beforehand, each 200 written
    // with one call, as the writer's flush does. What the CSV tick cannot go below on the
    // machine; the rest of its cost is the writer's own.
    bare_writes,
};

// The time rows of one tick, in the pieces the CSV writer flushes.
std::vector<std::string> csv_pieces(const std::vector<BoardLine>& lines, std::size_t columns)
{
    ScopeRun run(six_series);
    std::vector<std::string> pieces(1);
    std::size_t rows = 0;
    for (const BoardLine& line : lines) {
        const auto sample = run.take_line(start_ms, std::string(line.prefix) + line.text);
        if (!sample)
            continue;
        kelvo::append_scope_csv_time_row(pieces.back(), "09:15:02:007", columns, sample->series, sample->value);
        if (++rows % kelvo::ScopeCsvWriter::rows_per_flush == 0)
            pieces.emplace_back();
    }
    return pieces;
}

// One tick as the controller runs it: the lines wait in the time-stamped channel in read
// batches of `lines_per_read`, as the worker sends them, and are taken in one drain.
void run_sampling(benchmark::State& state, Log log)
{
    const bool with_csv = log == Log::csv;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::vector<BoardLine> lines = board_lines();
    ScopeRun run(six_series);
    kelvo::ScopeCsvWriter csv;
    // A real file, as the user's: in memory where the system offers it, so that the disk
    // does not show in the figure. Emptied before every tick, so it stays small.
    const std::filesystem::path csv_path =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("bench_scope_" + std::to_string(::getpid()) + ".csv");
    const std::vector<std::string> patterns = six_series.y_patterns;
    const std::string header = kelvo::scope_csv_header("Time", patterns);
    const std::vector<std::string> pieces =
        log == Log::bare_writes ? csv_pieces(lines, patterns.size()) : std::vector<std::string>();
    int bare_fd = -1;
    auto [sender, receiver] = kelvo::make_channel<SharedLines>();
    std::vector<SharedLines> tick;
    std::string line;
    double now = start_ms;
    bool csv_failed = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (with_csv && csv.open(csv_path, header, patterns.size())) {
            state.SkipWithError("cannot open the CSV file");
            state.ResumeTiming();
            break;
        }
        if (log == Log::bare_writes) {
            if (bare_fd >= 0)
                ::close(bare_fd);
            bare_fd = ::open(csv_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (bare_fd < 0 || ::write(bare_fd, header.data(), header.size()) < 0) {
                state.SkipWithError("cannot open the CSV file");
                state.ResumeTiming();
                break;
            }
        }
        for (std::size_t at = 0; at < lines.size(); at += lines_per_read) {
            auto batch = std::make_shared<ReadLines>(now, std::string());
            for (std::size_t i = at; i < std::min(lines.size(), at + lines_per_read); ++i)
                batch->add(lines[i].prefix, lines[i].text, 1);
            sender.send(std::move(batch));
            now += lines_per_read; // a millisecond a line, as the sampling benchmark below
        }
        state.ResumeTiming();
        std::size_t samples = 0;
        receiver.drain(tick);
        for (const SharedLines& batch : tick) {
            for (std::size_t i = 0; i < batch->size(); ++i) {
                line.assign(batch->prefix(i)).append(batch->text(i));
                const auto sample = run.take_line(batch->time_ms(), line);
                if (sample) {
                    ++samples;
                    // A failed row closes the file, and the rows after it would cost nothing.
                    if (csv.is_open() && csv.record(*sample, false))
                        csv_failed = true;
                    if (bare_fd >= 0 && samples % kelvo::ScopeCsvWriter::rows_per_flush == 0) {
                        const std::string& piece = pieces.at(samples / kelvo::ScopeCsvWriter::rows_per_flush - 1);
                        benchmark::DoNotOptimize(::write(bare_fd, piece.data(), piece.size()));
                    }
                }
            }
        }
        tick.clear();
        benchmark::DoNotOptimize(samples);
        if (csv_failed) {
            state.SkipWithError("a CSV row could not be written");
            break;
        }
    }
    (void)csv.close(); // the file is removed next: its last rows count for nothing
    if (bare_fd >= 0)
        ::close(bare_fd);
    std::error_code ignored;
    std::filesystem::remove(csv_path, ignored);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines_per_tick));
}

void BM_SampleOneTickSixPatterns(benchmark::State& state) { run_sampling(state, Log::none); }
BENCHMARK(BM_SampleOneTickSixPatterns)->Unit(benchmark::kMillisecond);

void BM_SampleOneTickSixPatternsWithCsv(benchmark::State& state) { run_sampling(state, Log::csv); }
BENCHMARK(BM_SampleOneTickSixPatternsWithCsv)->Unit(benchmark::kMillisecond);

void BM_SampleOneTickSixPatternsWithCsvWritesOnly(benchmark::State& state) { run_sampling(state, Log::bare_writes); }
BENCHMARK(BM_SampleOneTickSixPatternsWithCsvWritesOnly)->Unit(benchmark::kMillisecond);

// The sampling alone, lines handed over from memory: what the channel costs on top shows in
// the difference to the tick above.
void BM_SampleLinesSixPatternsNoChannel(benchmark::State& state)
{
    std::vector<std::string> lines;
    for (const BoardLine& line : board_lines())
        lines.push_back(std::string(line.prefix) + line.text);
    ScopeRun run(six_series);
    double now = start_ms;
    for (auto _ : state) {
        std::size_t samples = 0;
        for (const std::string& text : lines)
            samples += run.take_line(now++, text).has_value();
        benchmark::DoNotOptimize(samples);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines_per_tick));
}
BENCHMARK(BM_SampleLinesSixPatternsNoChannel)->Unit(benchmark::kMillisecond);

// The rebuild of every tenth tick with six full series.
void BM_RefreshSixSeriesOf10000(benchmark::State& state)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ScopeRun run(six_series);
    const char* names[] = {"sine=", "saw=", "tri=", "rnd=", "sqr=", "cos="};
    // 60,000 samples over 60 s of a 100 s window: 10,000 in each series.
    for (int i = 0; i < 60000; ++i)
        run.take_line(start_ms + i, std::string(names[i % 6]) + std::to_string(i % 977 - 400));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const kelvo::ScopeRefresh view = run.refresh(start_ms, plot_columns);
        bytes += view.series[0].path.size();
        benchmark::DoNotOptimize(view);
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_RefreshSixSeriesOf10000)->Unit(benchmark::kMillisecond);

// The rebuild with six series of 2,000,000 samples each: a 100 s window filled at 20,000
// samples a second in every series, the board's line rate. Between two rebuilds (ten poll
// ticks, 330 ms) 6,600 more samples arrive in each series and as many leave the window; their
// sampling is not timed here. Stays under 5 ms, as the poll tick has to go on.
void BM_RefreshSixSeriesOf2000000(benchmark::State& state)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    constexpr int per_ms = 20;
    constexpr int window_ms = 100000;
    constexpr int refresh_ms = 330;
    ScopeRun run(six_series);
    const char* names[] = {"sine=", "saw=", "tri=", "rnd=", "sqr=", "cos="};
    std::uint32_t noise = 1;
    std::string line;
    int t = 0;
    const auto arrive = [&](int until) {
        for (; t < until; ++t) {
            for (int k = 0; k < per_ms; ++k) {
                noise = noise * 1664525U + 1013904223U;
                const double at = t + k / static_cast<double>(per_ms);
                for (int s = 0; s < 6; ++s) {
                    const auto value = std::lround(1000 * std::sin(at / (400.0 + 300 * s)) + (noise >> 24) - 128);
                    line.assign(names[s]).append(std::to_string(value));
                    run.take_line(start_ms + t, line);
                }
            }
        }
    };
    arrive(window_ms);
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        arrive(t + refresh_ms);
        state.ResumeTiming();
        const kelvo::ScopeRefresh view = run.refresh(start_ms, plot_columns);
        bytes += view.series[0].path.size() * sizeof(kelvo::ScopePathPoint);
        benchmark::DoNotOptimize(view);
    }
    state.counters["samples"] = static_cast<double>(run.series()[0].samples.samples().size());
    state.counters["path_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RefreshSixSeriesOf2000000)->Unit(benchmark::kMillisecond);

// Painting the plots of one frame: six cards as wide as the window at 1200 px gives them
// (screens 1148 x 132), each with a full window of 10,000 samples and 250 dots, drawn the way
// the software renderer draws them: into a cleared image of the item's size. The first frame
// draws the face and graticule, later ones copy them.
struct PaintedPlots {
    static constexpr int plots = 6;
    static constexpr int samples = 10000;

    PaintedPlots()
    {
        if (QGuiApplication::instance() == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            static int argc = 1;
            static char name[] = "bench_scope";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
        for (int k = 0; k < plots; ++k) {
            std::vector<kelvo::ScopePoint> dots;
            std::vector<kelvo::ScopePathPoint> path;
            path.reserve(samples);
            for (int i = 0; i < samples; ++i) {
                const double x = i * 1000.0 / (samples - 1);
                const double y = 500 - 460 * std::sin(i * 0.01 * (k + 1)) * std::cos(i * 0.0007);
                path.push_back({kelvo::scope_tenths(x), kelvo::scope_tenths(y)});
                if (i % 40 == 0 && dots.size() < 250)
                    dots.push_back({static_cast<float>(x / 1000), static_cast<float>(y / 1000)});
            }
            curves.emplace_back(std::move(path));
            models.push_back(std::make_unique<kelvo::ScopePointModel>(std::move(dots)));
            auto plot = std::make_unique<kelvo::ScopePlot>();
            plot->setSize(QSizeF(1148, 132));
            plot->set_radius(2);
            kelvo::give_day_look(*plot);
            plot->set_path(curves.back());
            plot->set_points(models.back().get());
            items.push_back(std::move(plot));
        }
        target = QImage(1148, 132, QImage::Format_ARGB32_Premultiplied);
    }

    void paint_frame()
    {
        for (const auto& plot : items) {
            target.fill(Qt::transparent);
            QPainter painter(&target);
            plot->paint(&painter);
        }
    }

    std::vector<kelvo::ScopeSeriesPath> curves;
    std::vector<std::unique_ptr<kelvo::ScopePointModel>> models;
    std::vector<std::unique_ptr<kelvo::ScopePlot>> items;
    QImage target;
};

void BM_PaintSixFullPlots(benchmark::State& state)
{
    PaintedPlots plots;
    for (auto _ : state) {
        plots.paint_frame();
        benchmark::DoNotOptimize(plots.target.constBits());
    }
}
BENCHMARK(BM_PaintSixFullPlots)->Unit(benchmark::kMillisecond);

// The frame after a view refresh: every plot takes the curve of another series first.
void BM_RefreshAndPaintSixFullPlots(benchmark::State& state)
{
    PaintedPlots plots;
    std::size_t shift = 0;
    for (auto _ : state) {
        ++shift;
        for (std::size_t k = 0; k < plots.items.size(); ++k)
            plots.items[k]->set_path(plots.curves[(k + shift) % plots.curves.size()]);
        plots.paint_frame();
        benchmark::DoNotOptimize(plots.target.constBits());
    }
}
BENCHMARK(BM_RefreshAndPaintSixFullPlots)->Unit(benchmark::kMillisecond);

// The plot of a window filled at the line rate, 20,000 samples a second of a noisy sine, as a
// refresh hands it over and the software renderer paints it: a band of short strokes up and
// down across the whole screen, the worst a curve gets. The argument is the window in seconds.
void BM_PaintLineRatePlot(benchmark::State& state)
{
    PaintedPlots plots; // for the application object
    const auto seconds = static_cast<int>(state.range(0));
    ScopeRun run(ScopeSetup{{"sine="}, std::nullopt, static_cast<std::uint32_t>(seconds)});
    std::uint32_t noise = 1;
    for (int t = 0; t < seconds * 1000; ++t)
        for (int k = 0; k < 20; ++k) {
            noise = noise * 1664525U + 1013904223U;
            const double at = t + k / 20.0;
            run.take_line(start_ms + t,
                          "sine=" + std::to_string(std::lround(800 * std::sin(at / 955) + 150 * std::sin(at / 5.9) +
                                                               static_cast<int>(noise >> 25) - 64)));
        }
    const kelvo::ScopeRefresh view = run.refresh(start_ms, plot_columns);
    kelvo::ScopePointModel dots(view.series[0].points);
    kelvo::ScopePlot& plot = *plots.items[0];
    plot.set_path(kelvo::ScopeSeriesPath(view.series[0].path));
    plot.set_points(&dots);
    for (auto _ : state) {
        plots.target.fill(Qt::transparent);
        QPainter painter(&plots.target);
        plot.paint(&painter);
        benchmark::DoNotOptimize(plots.target.constBits());
    }
    state.counters["points"] = static_cast<double>(plot.curve().points.size());
}
BENCHMARK(BM_PaintLineRatePlot)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// What one view refresh costs from the samples to the pixels with the window full: the
// refresh, the series model taking the records, and each card's plot taking its curve and dots
// and painting them (the software renderer's way, into a cleared image of the screen's size).
// A 100 s window at the line rate, 20,000 lines a second, each carrying one value for one of
// the series in turn; between two refreshes (330 ms, not timed) 6,600 more lines arrive.
// Signals: 0, noise over the whole range (every pixel column stroked from bottom to top many
// times); 1, a smooth sine; 2, a sparse series, one sample every 2 s (50 in the window).
// Arguments: the number of series, the signal.
void BM_RefreshAndPaintFullWindow(benchmark::State& state)
{
    PaintedPlots plots; // for the application object
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto signal = state.range(1);
    const char* names[] = {"sine=", "saw=", "tri=", "rnd=", "sqr=", "cos="};
    ScopeSetup setup{{}, std::nullopt, 100};
    for (std::size_t i = 0; i < count; ++i)
        setup.y_patterns.emplace_back(names[i]);
    ScopeRun run(setup);
    constexpr int per_ms = 20;
    constexpr int refresh_ms = 330;
    std::uint32_t noise = 1;
    std::string line;
    std::size_t n = 0;
    int t = 0;
    const auto arrive = [&](int until) {
        for (; t < until; ++t) {
            for (int k = 0; k < per_ms; ++k, ++n) {
                noise = noise * 1664525U + 1013904223U;
                if (signal == 2 && n % 40000 != 0)
                    continue;
                const double at = t + k / static_cast<double>(per_ms);
                const long value =
                    signal == 1 ? std::lround(1000 * std::sin(at / 1500)) : static_cast<long>(noise >> 22);
                line.assign(names[n % count]).append(std::to_string(value));
                run.take_line(start_ms + t, line);
            }
        }
    };
    arrive(100000);
    kelvo::ScopeSeriesModel model;
    std::vector<std::unique_ptr<kelvo::ScopePlot>> cards;
    for (std::size_t i = 0; i < count; ++i) {
        auto plot = std::make_unique<kelvo::ScopePlot>();
        plot->setSize(QSizeF(plot_columns, 132));
        plot->set_radius(2);
        kelvo::give_day_look(*plot);
        cards.push_back(std::move(plot));
    }
    QImage target(static_cast<int>(plot_columns), 132, QImage::Format_ARGB32_Premultiplied);
    std::size_t path_points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        arrive(t + refresh_ms);
        state.ResumeTiming();
        kelvo::ScopeRefresh view = run.refresh(start_ms, plot_columns);
        path_points = view.series[0].path.size();
        model.set_series(std::move(view.series));
        for (std::size_t i = 0; i < count; ++i) {
            kelvo::ScopePlot& plot = *cards[i];
            plot.set_path(model.at(static_cast<int>(i)).path);
            plot.set_points(model.at(static_cast<int>(i)).points);
            target.fill(Qt::transparent);
            QPainter painter(&target);
            plot.paint(&painter);
        }
        benchmark::DoNotOptimize(target.constBits());
        // The point models the rows replaced go, as the event loop would delete them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["samples"] = static_cast<double>(run.series()[0].samples.samples().size());
    state.counters["path_points"] = static_cast<double>(path_points);
}
BENCHMARK(BM_RefreshAndPaintFullWindow)
    ->ArgNames({"series", "signal"})
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({6, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
