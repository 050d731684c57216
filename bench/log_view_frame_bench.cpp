// The log view on screen while rows arrive: the real main window at 1200 × 760, drawn by the
// software renderer (what a machine without a GPU uses), with the log at its 50,000-row limit
// taking a full 8,000-row poll tick before every frame. A frame (the view's layout of the new
// rows, then drawing the window) has 16 ms to keep the window at 60 frames a second.
//
// The fourth case is a paste of 2,000,000 characters into CMD, which holds at most 32,767:
// from the key to the end of the next frame, the field refusing it; the window must answer
// again well within the 0.1 s in which a menu has to open.
//
// The third case is the glyphs alone: a screenful of new rows of board text put straight into
// an opaque image as the software renderer's window image takes them, every row new as at
// full speed.
//
// The second case is a board on the wrong baud rate or dumping binary without line feeds:
// every row is a 64 KiB read cut without a line feed (argument 65536). Such rows must cost a
// frame about what rows a little wider than the view cost (argument 200), and the memory they
// take on screen must stay small ("rss_growth_mb": how much the process grew while they were
// shown).
#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/qml_desktop.hpp"
#include "app/desktop/stand_in_fonts.hpp"
#include "app/log_view/ascii_glyphs.hpp"
#include "app/log_view/log_view.hpp"
#include "app/state/app_state.hpp"

Q_IMPORT_QML_PLUGIN(KelvoPlugin)
Q_IMPORT_QML_PLUGIN(Kelvo_UiPlugin)

namespace {

using kelvo::LogRow;
using kelvo::LogView;

constexpr int view_limit = 50000;

// Resident memory of this process in MiB.
double rss_mb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// The main window over one log, as the program shows it.
struct Screen {
    Screen()
    {
        kelvo::AppState::set_qml_instance(&state);
        kelvo::QmlDesktop::set_qml_instance(&desktop);
        view.tag_filter_for_chip(0);
        state.set_log_rows(view.model());
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.load(QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
        window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (window != nullptr) {
            window->resize(1200, 760);
            window->show();
        }
    }

    // One poll tick's rows, then one frame: the view lays out what arrived and draws.
    // Returns the frame's time in seconds.
    double tick_and_frame(std::vector<LogRow> rows)
    {
        view.take_rows(std::move(rows), 0, view_limit);
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::processEvents();
        const QImage frame = window->grabWindow();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
        benchmark::DoNotOptimize(frame.constBits());
        return seconds;
    }

    kelvo::AppState state;
    kelvo::QmlDesktop desktop;
    LogView view;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

LogRow board_row(std::uint64_t i)
{
    static const std::string words =
        "wifi: rssi=-42 snr=31 rate=MCS7 tx_ok=123456 rx_ok=654321 phy_err=3 beacon lost ch=36 bw=80 ";
    static const char* const prefixes[] = {"", "[Core0] ", "[Core1] ", "", "[Core2] "};
    static const std::uint8_t channels[] = {0, 1, 2, 4};
    const std::uint8_t channel = channels[i % 4];
    return LogRow{prefixes[channel % 5], "12:34:56.789", std::to_string(i) + " " + words.substr(0, 40 + i % 61),
                  channel};
}

// `length` bytes read at a wrong baud rate: printable noise without a line feed.
LogRow flood_row(std::uint64_t i, std::size_t length)
{
    std::string text(length, ' ');
    std::uint64_t x = 0x9E3779B97F4A7C15ULL * (i + 1);
    for (char& c : text) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(0x21 + x % 94);
    }
    return LogRow{"", "12:34:56.789", std::move(text), 0};
}

void BM_FrameWhileRowsArrive(benchmark::State& state)
{
    Screen screen;
    if (screen.window == nullptr) {
        state.SkipWithError("the main window did not load");
        return;
    }
    std::uint64_t next = 0;
    while (next < view_limit) {
        std::vector<LogRow> rows;
        for (std::size_t k = 0; k < LogView::max_rows_per_tick; ++k)
            rows.push_back(board_row(next++));
        screen.tick_and_frame(std::move(rows));
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<LogRow> rows;
        for (std::size_t k = 0; k < LogView::max_rows_per_tick; ++k)
            rows.push_back(board_row(next++));
        state.ResumeTiming();
        state.SetIterationTime(screen.tick_and_frame(std::move(rows)));
    }
    if (screen.view.model()->size() != view_limit)
        state.SkipWithError("the log left its limit");
}
BENCHMARK(BM_FrameWhileRowsArrive)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FrameOfRowsWithoutLineFeeds(benchmark::State& state)
{
    Screen screen;
    if (screen.window == nullptr) {
        state.SkipWithError("the main window did not load");
        return;
    }
    const double rss_before = rss_mb();
    std::uint64_t next = 0;
    // A screenful and more of such rows, then one more each frame.
    const auto length = static_cast<std::size_t>(state.range(0));
    for (; next < 40; ++next)
        screen.tick_and_frame({flood_row(next, length)});
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<LogRow> rows{flood_row(next++, length)};
        state.ResumeTiming();
        state.SetIterationTime(screen.tick_and_frame(std::move(rows)));
    }
    state.counters["rss_growth_mb"] = rss_mb() - rss_before;
}
BENCHMARK(BM_FrameOfRowsWithoutLineFeeds)->Arg(200)->Arg(65536)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PutGlyphsOfAScreenful(benchmark::State& state)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    kelvo::AsciiGlyphs glyphs(font);
    if (!glyphs.usable()) {
        state.SkipWithError("the log font is not usable");
        return;
    }
    QImage image(1172, 460, QImage::Format_RGB32);
    image.fill(QColor(0x0B, 0x1A, 0x10));
    std::vector<QString> lines;
    for (int i = 0; i < 256; ++i)
        lines.push_back(QString::fromStdString(flood_row(static_cast<std::uint64_t>(i), 70).text));
    const QColor pen(0x8C, 0xFF, 0x9E);
    std::size_t next = 0;
    std::int64_t glyphs_put = 0;
    for (auto _ : state) {
        for (int row = 0; row < 24; ++row) {
            const QString& line = lines[next++ % lines.size()];
            const QRect strip(0, row * 19, image.width(), 19);
            glyphs.put(image, strip, QPointF(8 + 0.4 * row, row * 19 + 14.2), line, pen);
            glyphs_put += line.size();
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(glyphs_put), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PutGlyphsOfAScreenful)->Unit(benchmark::kMicrosecond);

void BM_RefusedLongPaste(benchmark::State& state)
{
    Screen screen;
    if (screen.window == nullptr) {
        state.SkipWithError("the main window did not load");
        return;
    }
    const std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QLatin1String("cmdField"))
                return child;
            if (QQuickItem* found = find(child))
                return found;
        }
        return nullptr;
    };
    QQuickItem* field = find(screen.window->contentItem());
    if (field == nullptr) {
        state.SkipWithError("no command field");
        return;
    }
    QGuiApplication::clipboard()->setText(QString(2000000, QLatin1Char('x')));
    field->forceActiveFocus();
    int refused = 0;
    screen.state.handlers().command_too_long = [&](int) { ++refused; };
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(screen.window, &press);
        QCoreApplication::sendEvent(screen.window, &release);
        QCoreApplication::processEvents();
        const QImage frame = screen.window->grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    }
    if (refused != static_cast<int>(state.iterations()) || !screen.state.command_text().isEmpty())
        state.SkipWithError("the paste was not refused");
}
BENCHMARK(BM_RefusedLongPaste)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    kelvo::use_stand_in_fonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
