// The controller driven as the window would drive it, against the board stand-in on a
// pseudo-terminal.
#include "app/controller/controller.hpp"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/log_view/log_view.hpp"
#include "core/settings/settings_file.hpp"
#include "core/files/buffered_file.hpp"
#include "tests/app/support/controller_harness.hpp"
#include "tests/app/support/model_texts.hpp"
#include "tests/support/file_size_limit.hpp"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class ControllerTest : public ControllerHarness {
protected:
    QStringList shown_texts()
    {
        QStringList out;
        for (std::size_t i = 0; i < controller->log_view().model()->size(); ++i)
            out << controller->log_view().model()->at(i).prefix + controller->log_view().model()->at(i).text;
        return out;
    }
};

TEST_F(ControllerTest, StartsIdleWithTheListsAndDefaultTitle)
{
    start();
    EXPECT_EQ(state.status_text(), "Idle");
    EXPECT_EQ(state.window_title(), "Ovela Kelvo Tool \u2014 Generic");
    EXPECT_EQ(state.baud_list()->rowCount(), 35);
    EXPECT_EQ(state.baud_list()->index(24, 0).data().toString(), "1500000");
    EXPECT_EQ(state.baud_list()->index(17, 0).data().toString(), "380400");
    EXPECT_EQ(state.chip_list()->index(1, 0).data().toString(), "QZ4410Nx");
    EXPECT_EQ(state.parity_list()->rowCount(), 5);
    EXPECT_EQ(state.edcca_list()->rowCount(), 3);
    EXPECT_EQ(state.port_list()->rowCount(), 1);
    EXPECT_EQ(state.tag_filter_rows()->rowCount(), 3);
    EXPECT_FALSE(state.efuse_enabled());
    EXPECT_FALSE(state.efuse_available());
    EXPECT_EQ(state.script_path(), QString::fromStdString((dir.path() / "example_script.txt").string()));
    EXPECT_FALSE(state.connected());
}

TEST_F(ControllerTest, ConnectOptionOpensTheBoardAndShowsIt)
{
    const std::string port = board.path().string();
    start({"--port", port.c_str(), "--connect"});
    EXPECT_EQ(state.status_text(), QString::fromUtf8("Connecting\u2026"));
    ASSERT_TRUE(tick_until([&] { return state.connected(); }));
    EXPECT_EQ(state.status_text(), QString::fromStdString("Connected " + port + " @ 1500000"));
    EXPECT_EQ(state.window_title(),
              QString::fromStdString("Ovela Kelvo Tool \u2014 Generic \u2014 " + port + " Connected"));
    EXPECT_EQ(state.connection_text(), QString::fromStdString("Serial: " + port + ",1500000"));
    // OPEN saved the settings before it sent the open.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Setting.json"));
}

TEST_F(ControllerTest, TypedCommandReachesTheBoardAndBoardLinesReachTheLog)
{
    start();
    open_board();
    state.set_command_text("AT+VER");
    state.send_command();
    ASSERT_TRUE(board.wait_for_bytes("AT+VER\r\n"));
    EXPECT_EQ(state.command_text(), "");

    board.send_text_line(1, "core zero");
    board.send_text_line(0, "plain");
    ASSERT_TRUE(tick_until([&] { return state.line_count() == 2; }));
    EXPECT_EQ(shown_texts(), (QStringList{"[Core0] core zero", "plain"}));
}

TEST_F(ControllerTest, LinesAppearWithinTwoTicksOfReachingTheRowBuffer)
{
    start();
    open_board();
    board.send_text_line(2, "hello");
    // Wait until the worker has queued the row, then count ticks.
    wait_for_queued_row(500, 2ms);
    controller->poll_worker();
    controller->poll_worker();
    EXPECT_EQ(state.line_count(), 1);
}

TEST_F(ControllerTest, LostPortRefusesSendsUntilItIsBack)
{
    start();
    open_board();
    QStringList statuses;
    QObject::connect(&state, &AppState::status_textChanged, [&] { statuses << state.status_text(); });
    board.hang_up();
    ASSERT_TRUE(tick_until([&] { return state.port_lost(); }));
    // The worker's reason follows the general text in the same tick.
    EXPECT_TRUE(statuses.contains("Port lost - reconnecting..."));
    EXPECT_THAT(state.status_text().toStdString(),
                ::testing::MatchesRegex("Port lost \\(.+\\); reconnecting\\.\\.\\."));
    const std::pair<const char*, std::function<void()>> sends[] = {
        {"typed command",
         [&] {
             state.set_command_text("AT");
             state.send_command();
         }},
        {"ctrl+c", [&] { state.send_ctrl_c(); }},
    };
    for (const auto& [what, send] : sends) {
        state.set_status_text({});
        send();
        EXPECT_EQ(state.status_text(), "Port lost - reconnecting; not sent") << what;
    }

    board.come_back();
    ASSERT_TRUE(tick_until([&] { return !state.port_lost() && state.status_text().startsWith("Reconnected"); }));
    EXPECT_TRUE(state.connected());
}

// CLOSE while the port is lost ends the reconnecting: after the next OPEN, commands go out
// again instead of being refused as sent to a lost port.
TEST_F(ControllerTest, CloseWhileReconnectingThenOpenSendsAgain)
{
    start();
    open_board();
    board.hang_up();
    ASSERT_TRUE(tick_until([&] { return state.port_lost(); }));
    state.port_close_clicked();
    ASSERT_TRUE(tick_until([&] { return !state.connected(); }));
    EXPECT_FALSE(state.port_lost());

    board.come_back();
    open_board();
    state.set_command_text("ATI");
    state.send_command();
    EXPECT_NE(state.status_text(), "Port lost - reconnecting; not sent");
    EXPECT_TRUE(board.wait_for_line("ATI"));
}

TEST_F(ControllerTest, CommandLineWarningsPreventTheAutomaticOpen)
{
    struct Case {
        std::vector<const char*> argv;
        const char* status;
    };
    const Case cases[] = {
        {{"--chip", "qz9999", "--connect"}, "--chip qz9999: no such chip"},
        {{"--port", "/dev/ttyNOPE", "--connect"}, "--port /dev/ttyNOPE: port not found"},
        {{"--chip", "nope", "--port", "/dev/x", "--connect"},
         "--chip nope: no such chip; --port /dev/x: port not found"},
    };
    for (const Case& c : cases) {
        AppState fresh;
        FakeDesktop fresh_desktop;
        std::vector<const char*> argv = c.argv;
        argv.insert(argv.begin(), "kelvo-tool");
        std::ostringstream out;
        auto started = Controller::start(
            fresh, fresh_desktop, run_command_line(static_cast<int>(argv.size()), argv.data(), out), environment());
        auto& ctl = std::get<std::unique_ptr<Controller>>(started);
        EXPECT_EQ(fresh.status_text(), c.status);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "Setting.json")) << "OPEN ran: " << c.status;
        ctl->shut_down();
    }
}

TEST_F(ControllerTest, BadBaudOptionCancelsEveryOverride)
{
    start({"--baud", "fast", "--chip", "QZ4400W", "--connect"});
    EXPECT_THAT(state.status_text().toStdString(), HasSubstr("fast"));
    EXPECT_EQ(state.chip_index(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Setting.json"));
}

TEST_F(ControllerTest, OverridesApplyAfterTheSettings)
{
    Settings stored;
    stored.chip = "QZ4400W";
    stored.baud = "921600";
    stored.row_limit = -5;
    ASSERT_FALSE(save_settings(dir.path() / "Setting.json", stored));
    start({"--chip", "qz4410nx", "--baud", "115200"});
    EXPECT_EQ(state.chip_index(), 1);
    EXPECT_EQ(state.baud_text(), "115200");
    EXPECT_EQ(state.baud_index(), 13);
    EXPECT_EQ(state.row_count(), 1);
    EXPECT_EQ(state.window_title(), "Ovela Kelvo Tool \u2014 QZ4410Nx");
}

TEST_F(ControllerTest, FailedLogStartClearsTheLoggingFlag)
{
    start();
    std::ofstream(dir.path() / "plain") << "x";
    desktop.next_path = QString::fromStdString((dir.path() / "plain" / "log.txt").string());
    state.toggle_logging();
    ASSERT_TRUE(tick_until([&] { return !state.logging(); }));
    EXPECT_EQ(state.status_text(), "Log start failed: Not a directory");
}

// Once started, the program outlives a write into a pipe whose reader went away: the write
// fails with the system's text, as any other write error, instead of SIGPIPE ending it all.
TEST_F(ControllerTest, AWriteIntoAPipeWhoseReaderLeftFailsAndTheProgramGoesOn)
{
    start();
    const std::filesystem::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    BufferedFile writer(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(writer.is_open());
    ASSERT_FALSE(writer.write("first line\n"));
    ASSERT_FALSE(writer.flush());
    char got[4];
    ASSERT_EQ(::read(reader, got, sizeof got), 4); // reads a little, then goes away
    ::close(reader);
    ASSERT_FALSE(writer.write("next line\n"));
    EXPECT_EQ(writer.flush(), std::error_code(EPIPE, std::generic_category()));
}

// Plays the far end of a FIFO nobody else opens, two seconds late and again every 50 ms
// until it is stopped: code that waits in open() for a peer is released and the test fails on
// what it sees, instead of hanging.
class LatePeer {
public:
    explicit LatePeer(std::filesystem::path fifo)
        : thread_([this, fifo = std::move(fifo)] {
              for (int waited = 0; waited < 40 && !stop_; ++waited)
                  std::this_thread::sleep_for(50ms);
              while (!stop_) {
                  for (const int mode : {O_RDONLY, O_WRONLY}) {
                      const int fd = ::open(fifo.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
                      if (fd >= 0)
                          ::close(fd);
                  }
                  std::this_thread::sleep_for(50ms);
              }
          })
    {
    }
    ~LatePeer()
    {
        stop_ = true;
        thread_.join();
    }
    LatePeer(const LatePeer&) = delete;
    LatePeer& operator=(const LatePeer&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A FIFO chosen as any file the program writes or reads is refused at once with its path's
// failure text: nothing waits for a peer, and the FIFO stays as it was. A device that never
// ends is refused as a history to load, a folder as any file to write.
TEST_F(ControllerTest, WhatIsNotARegularFileIsRefusedWithoutWaiting)
{
    start();
    const std::filesystem::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const QString fifo_path = QString::fromStdString(fifo.string());
    const std::filesystem::path folder = dir.path() / "dir.txt";
    std::filesystem::create_directory(folder);
    const QString folder_path = QString::fromStdString(folder.string());
    struct Case {
        const char* what;
        QString path;
        std::function<void()> act;
        const char* status;
    };
    const Case cases[] = {
        {"serial log", fifo_path, [&] { state.toggle_logging(); }, "Log start failed: not a regular file"},
        {"scope CSV", fifo_path,
         [&] {
             state.start_scope();
             state.toggle_scope_csv();
         },
         "Scope log error: not a regular file"},
        {"history save", fifo_path, [&] { state.history_save(); }, "History save failed: not a regular file"},
        {"history load", fifo_path, [&] { state.history_load(); }, "History load failed: not a regular file"},
        {"history load", "/dev/zero", [&] { state.history_load(); }, "History load failed: not a regular file"},
        {"serial log", folder_path, [&] { state.toggle_logging(); }, "Log start failed: Is a directory"},
        {"scope CSV", folder_path,
         [&] {
             state.start_scope();
             state.toggle_scope_csv();
         },
         "Scope log error: Is a directory"},
        {"history save", folder_path, [&] { state.history_save(); }, "History save failed: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LatePeer peer(fifo);
        state.set_status_text({});
        desktop.next_path = c.path;
        c.act();
        EXPECT_TRUE(tick_until([&] { return state.status_text() == c.status; }, 1s))
            << state.status_text().toStdString();
        EXPECT_FALSE(state.logging());
        EXPECT_FALSE(state.scope_csv_logging());
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        // Should one have opened after all, it must not hold the FIFO for the next case.
        if (state.logging())
            state.toggle_logging();
        if (state.scope_csv_logging())
            state.toggle_scope_csv();
        tick_until([] { return false; }, 200ms);
    }
    // The worker was not held up: it still answers.
    open_board();
    state.port_close_clicked();
    EXPECT_TRUE(tick_until([&] { return !state.connected(); }));
}

TEST_F(ControllerTest, ChipChangeRetitlesAndShowsEveryChannelAgain)
{
    start();
    open_board();
    board.send_text_line(1, "one");
    board.send_text_line(2, "two");
    ASSERT_TRUE(tick_until([&] { return state.line_count() == 2; }));
    state.tag_filter_toggled(0);
    EXPECT_EQ(state.line_count(), 1);
    state.chip_selected(0); // same chip: nothing happens
    EXPECT_EQ(state.line_count(), 1);
    state.chip_selected(1); // QZ4410Nx
    EXPECT_EQ(controller->current_chip(), 4);
    EXPECT_EQ(state.line_count(), 2);
    EXPECT_EQ(state.tag_filter_rows()->rowCount(), 2);
    EXPECT_THAT(state.window_title().toStdString(), StartsWith("Ovela Kelvo Tool \u2014 QZ4410Nx \u2014 "));
    // Commands are carried out in order: once this line is out, the worker cuts by the new chip.
    state.set_command_text("sync");
    state.send_command();
    ASSERT_TRUE(board.wait_for_bytes("sync\r\n"));
    board.send_text_line(1, "vn4");
    ASSERT_TRUE(tick_until([&] { return state.line_count() == 3; }));
    EXPECT_EQ(shown_texts().last(), "[VN4] vn4");
    state.chip_selected(99);
    EXPECT_EQ(controller->current_chip(), 0);
}

TEST_F(ControllerTest, ShutDownNeverWaitsLongerThanTwoSeconds)
{
    start();
    // A port whose far end nobody reads: the worker's writes stall once the buffer is full.
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const std::string stalled = ttyname(slave);
    ::close(slave);
    ports_present = {stalled};
    state.refresh_ports();
    state.port_open_clicked();
    ASSERT_TRUE(tick_until([&] { return state.connected(); }));
    for (int i = 0; i < 8; ++i)
        state.set_command_text(QString(200000, 'x')), state.send_command();
    QElapsedTimer timer;
    timer.start();
    controller->shut_down();
    EXPECT_LT(timer.elapsed(), 3000);
    ::close(master);
}

// The worker played by the test: it keeps the channels the controller hands over, so that
// the test reads the commands in the order sent and queues lines and events where the worker
// would, with no thread and no timing between them.
struct RecordingWorker {
    SpawnSerialWorker spawn()
    {
        return [this](Receiver<SerialCommand> c, Sender<SerialEvent> e, std::shared_ptr<RowBuffer>,
                      std::filesystem::path) -> OrFailure<SerialWorkerThread> {
            commands = std::move(c);
            events = std::move(e);
            return SerialWorkerThread{}; // no thread: nothing to wait for at shut-down
        };
    }
    // The commands received since the last look, as command_text gives them; the line sink and
    // the scope's time-stamped sink are kept as they pass.
    std::vector<std::string> received()
    {
        std::vector<SerialCommand> got;
        commands.drain(got);
        std::vector<std::string> texts;
        for (const SerialCommand& c : got) {
            if (const auto* sink = std::get_if<command::SetLineSink>(&c))
                lines = sink->sink;
            if (const auto* sink = std::get_if<command::SetTimedSink>(&c))
                timed_lines = sink->sink;
            texts.push_back(command_text(c));
        }
        return texts;
    }
    void send_line(std::string_view text) { ASSERT_TRUE(lines.send(single_line(0, text))); }

    Receiver<SerialCommand> commands;
    Sender<SerialEvent> events;
    Sender<SharedLines> lines;
    Sender<SharedLines> timed_lines;
};

class RecordingWorkerTest : public ControllerHarness {
protected:
    void start_recorded(std::vector<const char*> args = {})
    {
        ControllerEnvironment env = environment();
        env.spawn_worker = worker.spawn();
        start_controller(state, desktop, std::move(args), std::move(env), controller);
        if (controller)
            controller->set_polling(false);
    }

    RecordingWorker worker;
};

// The worker's first commands set it up as the stored settings say, before the port opens:
// the line sink, then the chip (the channels' names), the encoding and the time stamps.
TEST_F(RecordingWorkerTest, TheWorkerHearsTheStoredSettingsFirstAndInOrder)
{
    struct Case {
        const char* chip;
        int encoding;
        bool timestamps;
        std::vector<std::string> first;
    };
    const std::string open = "Open " + board.path().string() + " 1500000 data 3 parity 0 stop 0";
    const Case cases[] = {
        {"QZ4410Nx", 0, false, {"SetLineSink", "SetChip 4", "SetUtf8 on", "SetTimestamp off", open}},
        {"Generic", 1, true, {"SetLineSink", "SetChip 0", "SetUtf8 off", "SetTimestamp on", open}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        Settings stored;
        stored.chip = c.chip;
        stored.encoding_idx = c.encoding;
        stored.timestamp = c.timestamps;
        ASSERT_FALSE(save_settings(dir.path() / "Setting.json", stored));
        AppState fresh;
        FakeDesktop fresh_desktop;
        RecordingWorker recorded;
        ControllerEnvironment env = environment();
        env.spawn_worker = recorded.spawn();
        std::unique_ptr<Controller> started;
        start_controller(fresh, fresh_desktop, {"--connect"}, std::move(env), started);
        EXPECT_EQ(recorded.received(), c.first);
    }
}

// A line and an event that the worker queued before the same tick: the tick reads the line
// first, so a script's answer that came before the port was lost still passes.
TEST_F(RecordingWorkerTest, ATickTakesItsLinesBeforeItsEvents)
{
    start_recorded();
    ASSERT_TRUE(worker.events.send(event::Status{"Connected", true}));
    controller->poll_worker();
    ASSERT_TRUE(state.connected());
    std::ofstream(dir.path() / "example_script.txt") << "pass_pattern=OK\nATI\n";
    state.set_auto_interval_text("0");
    state.execute_script();
    ASSERT_EQ(worker.received().back(), "SendTracked 0 ATI");

    ASSERT_TRUE(worker.events.send(event::Reconnecting{true}));
    worker.send_line(std::string("\0SENT:0", 7));
    worker.send_line("OK");
    controller->poll_worker();
    QStringList log;
    for (const QString& row : strings(state.auto_log()))
        log << row.mid(QStringLiteral("hh:mm:ss.zzz  ").size());
    EXPECT_EQ(log.join(", ").toStdString(), "run example_script.txt, pass, done")
        << "the port loss was applied before the line";
    EXPECT_TRUE(state.port_lost());
}

// A full disk stops the serial log, a capture and the scope's CSV file in the same tick: the
// status line tells each, in the order they came. A port lost in the tick after a capture
// failed tells both, its reason in place of the general text; the next ordinary status
// replaces them. A port that could not be opened is told beside the log that could not start.
TEST_F(RecordingWorkerTest, EveryFailureOfATickIsToldUntilTheNextStatus)
{
    start_recorded();
    state.start_scope();
    desktop.next_path = QString::fromStdString((dir.path() / "scope.csv").string());
    state.toggle_scope_csv();
    ASSERT_TRUE(state.scope_csv_logging());
    (void)worker.received();

    const std::string log_stopped = "Logging stopped: can't write the log file: No space left on device";
    const std::string capture_off = "BT capture off: can't write /tmp/bt.cfa: No space left on device";
    ASSERT_TRUE(worker.events.send(event::LogStopped{log_stopped}));
    ASSERT_TRUE(worker.events.send(event::Info{capture_off}));
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(worker.timed_lines.send(single_line(0, "sine=" + std::to_string(100000 + i), 1e12 + i)));
    {
        const FileSizeLimit full(100); // the header, and no room for the rows
        ASSERT_TRUE(full.ok());
        controller->poll_worker();
    }
    EXPECT_FALSE(state.scope_csv_logging());
    EXPECT_EQ(state.status_text().toStdString(),
              log_stopped + " \u00B7 " + capture_off + " \u00B7 Scope log error: File too large");

    const std::string port_lost = "Port lost (Input/output error); reconnecting...";
    ASSERT_TRUE(worker.events.send(event::Info{capture_off}));
    ASSERT_TRUE(worker.events.send(event::Reconnecting{true}));
    ASSERT_TRUE(worker.events.send(event::Info{port_lost}));
    controller->poll_worker();
    EXPECT_EQ(state.status_text().toStdString(), capture_off + " \u00B7 " + port_lost);

    ASSERT_TRUE(worker.events.send(event::Reconnecting{false}));
    ASSERT_TRUE(worker.events.send(event::Status{"Reconnected", true}));
    controller->poll_worker();
    EXPECT_EQ(state.status_text(), "Reconnected");

    ASSERT_TRUE(worker.events.send(event::Status{.text = "Open failed: Device or resource busy", .failure = true}));
    ASSERT_TRUE(worker.events.send(event::LogStopped{"Log start failed: Read-only file system"}));
    controller->poll_worker();
    EXPECT_EQ(state.status_text(),
              "Open failed: Device or resource busy \u00B7 Log start failed: Read-only file system");
}

// A worker thread that cannot be started leaves nothing to shut down: no command goes to it,
// and so nothing waits for it to end.
TEST_F(RecordingWorkerTest, AWorkerThatNeverStartedIsNotShutDown)
{
    Receiver<SerialCommand> kept;
    ControllerEnvironment env = environment();
    env.spawn_worker = [&kept](Receiver<SerialCommand> commands, Sender<SerialEvent>, std::shared_ptr<RowBuffer>,
                               std::filesystem::path) -> OrFailure<SerialWorkerThread> {
        kept = std::move(commands);
        return Failure{"Resource temporarily unavailable"};
    };
    std::ostringstream out;
    const char* argv[] = {"kelvo-tool"};
    auto started = Controller::start(state, desktop, run_command_line(1, argv, out), std::move(env));
    ASSERT_TRUE(std::holds_alternative<Failure>(started));
    EXPECT_EQ(std::get<Failure>(started).text, "spawn serial worker: Resource temporarily unavailable");
    const std::optional<SerialCommand> sent = kept.try_receive();
    EXPECT_FALSE(sent) << "sent to a worker that never ran, and waited for: " << command_text(*sent);
}

} // namespace
} // namespace kelvo
