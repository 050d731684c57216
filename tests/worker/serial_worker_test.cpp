// End-to-end tests of the serial worker against the board stand-in on a pseudo-terminal,
// opened through the real serial backend exactly as a user's board.
#include "app/worker/serial_worker.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/fake_board.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Runs one worker for each test, wired to a pseudo-terminal board. Commands go in on one channel;
// status events and batches of decoded lines come out on two others; each row also goes into a
// shared RowBuffer.
class SerialWorkerTest : public ::testing::Test {
protected:
    SerialWorkerTest()
    {
        // Each channel gives a sender and a receiver; the test keeps one end and hands the other
        // to the worker.
        auto [cmd_tx, cmd_rx] = make_channel<SerialCommand>();
        auto [ev_tx, ev_rx] = make_channel<SerialEvent>();
        auto [line_tx, line_rx] = make_channel<SharedLines>();
        commands = std::move(cmd_tx);
        events = std::move(ev_rx);
        lines = std::move(line_rx);
        // spawn_serial_worker returns either the running thread or a Failure; std::get throws on a
        // Failure, which fails the test during setup. Capture files go under dir/log.
        auto spawned = spawn_serial_worker(std::move(cmd_rx), std::move(ev_tx), rows, dir.path() / "log");
        worker = std::get<SerialWorkerThread>(std::move(spawned));
        // The worker gets the line sender only through this command; the constructor's own line_tx
        // is released when it returns.
        send(command::SetLineSink{line_tx});
    }
    ~SerialWorkerTest() override
    {
        // Shutdown and the wait come before any member is destroyed, so the worker is done with
        // the board and the directory before they go.
        send(command::Shutdown{});
        EXPECT_TRUE(worker.wait_until_ended(2s));
    }

    // ASSERT_TRUE in a helper returns only from the helper; a failed send marks the test failed,
    // but the test goes on.
    void send(SerialCommand c) { ASSERT_TRUE(commands.send(std::move(c))); }

    // The board's path at 1,500,000 baud; the open-failure cases show that the third and fifth
    // fields choose stop bits and parity.
    PortSettings board_settings(std::uint32_t baud = 1500000) const
    {
        return PortSettings{board.path().string(), baud, 0, 3, 0};
    }

    // Waits for the first event of type T that `accept` takes, skipping the others.
    template <typename T>
    std::optional<T> wait_event(
        std::function<bool(const T&)> accept = [](const T&) { return true; }, std::chrono::milliseconds limit = 5s)
    {
        // Polls in 50 ms slices so the deadline is checked often. Every event is kept in `seen`,
        // but events skipped here are gone from `events`, so a later wait cannot find them.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            auto e = events.receive_for(50ms);
            if (!e)
                continue;
            seen.push_back(*e);
            if (auto* t = std::get_if<T>(&*e); t && accept(*t))
                return *t;
        }
        return std::nullopt;
    }
    std::optional<event::Status> wait_status(const std::string& text, std::chrono::milliseconds limit = 5s)
    {
        return wait_event<event::Status>([&](const event::Status& s) { return s.text == text; }, limit);
    }
    std::optional<event::Info> wait_info(const std::string& text)
    {
        return wait_event<event::Info>([&](const event::Info& i) { return i.text == text; });
    }

    // Returns only once the worker reports the connection and the board sees its peer open, so
    // later bytes from either end reach the other.
    void open_board()
    {
        send(command::Open{board_settings()});
        auto s = wait_status("Connected " + board.path().string() + " @ 1500000");
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->connected);
        ASSERT_TRUE(board.wait_for_peer(true));
    }

    std::vector<DecodedLine> wait_lines(std::size_t n, std::chrono::milliseconds limit = 5s)
    {
        std::vector<DecodedLine> got;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Whole batches are taken, so more than n lines can come back; fewer means the deadline
        // passed.
        while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
            if (auto read = lines.receive_for(50ms))
                for (std::size_t i = 0; i < (*read)->size(); ++i)
                    got.push_back((*read)->decoded(i));
        }
        return got;
    }

    // pending() counts every row pushed, including those the buffer's limit will drop, so it keeps
    // growing past the limit.
    std::size_t row_total() { return rows->pending(); }
    bool wait_rows(std::size_t total, std::chrono::milliseconds limit = 10s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Checks the shared buffer every 5 ms and returns false once the deadline has passed.
        while (row_total() < total) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Members are destroyed in reverse order, so the worker handle goes before the board and the
    // temporary directory.
    TempDir dir;
    FakeBoard board;
    // Built with the default limit, which the burst test below shows to be 100,000 rows.
    std::shared_ptr<RowBuffer> rows = std::make_shared<RowBuffer>();
    Sender<SerialCommand> commands;
    Receiver<SerialEvent> events;
    Receiver<SharedLines> lines;
    SerialWorkerThread worker;
    std::vector<SerialEvent> seen;
};

TEST_F(SerialWorkerTest, CommandsReachTheBoardAsExactBytes)
{
    open_board();
    // SendLine appends "\r\n"; SendRaw sends its bytes as they are.
    send(command::SendLine{"AT"});
    send(command::SendRaw{{0x03}});
    send(command::SendLine{"AT+WLDBG=rmac 0x40"});
    // Commands run in order, so once the last line has arrived, the earlier bytes have too.
    ASSERT_TRUE(board.wait_for_bytes("AT+WLDBG=rmac 0x40\r\n"));
    EXPECT_EQ(board.received(), std::string("AT\r\n\x03"
                                            "AT+WLDBG=rmac 0x40\r\n"));
}

TEST_F(SerialWorkerTest, FramedOutputComesBackAsPrefixedLinesAndRows)
{
    auto [timed_tx, timed_rx] = make_channel<SharedLines>();
    send(command::SetTimedSink{timed_tx});
    open_board();
    // Channel 1 gets "[Core0] ", channel 4 gets "[Core2] " and channel 0 gets no prefix.
    ASSERT_TRUE(board.send_text_line(1, "hello"));
    ASSERT_TRUE(board.send_text_line(0, "plain"));
    // The colour escape codes are removed from the line text.
    ASSERT_TRUE(board.send_text_line(4, "\x1B[32mthird\x1B[0m"));

    const auto got = wait_lines(3);
    ASSERT_EQ(got.size(), 3U);
    EXPECT_EQ(got[0].text, "[Core0] hello");
    EXPECT_EQ(got[0].channel, 1);
    EXPECT_EQ(got[1].text, "plain");
    EXPECT_EQ(got[1].channel, 0);
    EXPECT_EQ(got[2].text, "[Core2] third");

    ASSERT_TRUE(wait_rows(3));
    // The row keeps the prefix and the text apart and adds the wall-clock time as HH:MM:SS.mmm.
    const RowBuffer::Taken taken = rows->take();
    const LogRow& row = taken.rows.front();
    EXPECT_EQ(row.prefix, "[Core0] ");
    EXPECT_EQ(row.text, "hello");
    EXPECT_EQ(row.channel, 1);
    EXPECT_TRUE(std::regex_match(row.time_text, std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d)"))) << row.time_text;

    // try_receive does not wait: the batch must already be there once the lines and rows above
    // have come.
    auto timed = timed_rx.try_receive();
    ASSERT_TRUE(timed);
    ASSERT_GT((*timed)->size(), 0U);
    EXPECT_EQ((*timed)->prefixed(0), "[Core0] hello");
    // The time is a whole number of milliseconds, and at over 1.7e12 it is a calendar time, not a
    // count since start.
    EXPECT_EQ((*timed)->time_ms(), std::floor((*timed)->time_ms()));
    EXPECT_GT((*timed)->time_ms(), 1.7e12);
}

TEST_F(SerialWorkerTest, ChipAndTimestampSettingsApplyToLaterLines)
{
    // Both settings are sent before the open and apply to the lines that follow; chip 4 makes the
    // channel 1 prefix "[VN4] ".
    send(command::SetChip{4});
    send(command::SetTimestamp{false});
    open_board();
    ASSERT_TRUE(board.send_text_line(1, "vn4"));
    const auto got = wait_lines(1);
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].text, "[VN4] vn4");
    ASSERT_TRUE(wait_rows(1));
    // With time-stamping off, the row's time text is empty.
    EXPECT_EQ(rows->take().rows.front().time_text, "");
}

TEST_F(SerialWorkerTest, LostPortIsReopenedWithoutAnyCommand)
{
    open_board();
    // After a hang-up the worker turns reconnecting on and gives the reason, with no command
    // needed.
    board.hang_up();
    auto reconnecting = wait_event<event::Reconnecting>();
    ASSERT_TRUE(reconnecting);
    EXPECT_TRUE(reconnecting->on);
    auto info = wait_event<event::Info>();
    ASSERT_TRUE(info);
    EXPECT_THAT(info->text, ::testing::MatchesRegex("Port lost \\(.+\\); reconnecting\\.\\.\\."));

    board.come_back();
    // A lost port is retried after 500 ms, so 3 s leaves room for several tries.
    auto back = wait_event<event::Reconnecting>([](const event::Reconnecting&) { return true; }, 3s);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->on);
    auto status = wait_event<event::Status>();
    ASSERT_TRUE(status);
    // "Reconnected", not "Connected", marks an open the worker made on its own.
    EXPECT_EQ(status->text, "Reconnected " + board.path().string() + " @ 1500000");
    EXPECT_TRUE(status->connected);

    // The reopened port works both ways.
    ASSERT_TRUE(board.send_text_line(2, "again"));
    const auto got = wait_lines(1);
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].text, "[Core1] again");
}

// With a port open the worker sleeps until the board speaks or a command comes: a command
// to a silent board is carried out at once, and a worker whose every sender is gone ends.
TEST(SerialWorkerSleep, SilentPortStillAnswersCommandsAndEndsWithoutSenders)
{
    TempDir dir;
    FakeBoard board;
    // No line sink is set here; only the commands reaching a silent board and the worker's end are
    // checked.
    auto [cmd_tx, cmd_rx] = make_channel<SerialCommand>();
    auto [ev_tx, ev_rx] = make_channel<SerialEvent>();
    auto spawned =
        spawn_serial_worker(std::move(cmd_rx), std::move(ev_tx), std::make_shared<RowBuffer>(), dir.path() / "log");
    auto worker = std::get<SerialWorkerThread>(std::move(spawned));
    ASSERT_TRUE(cmd_tx.send(command::Open{PortSettings{board.path().string(), 1500000, 0, 3, 0}}));
    ASSERT_TRUE(board.wait_for_peer(true));
    for (int i = 0; i < 3; ++i) {
        const std::string text = "AT+" + std::to_string(i);
        ASSERT_TRUE(cmd_tx.send(command::SendLine{text}));
        // Each line is awaited before the next is sent, so each command must wake the worker while
        // the board says nothing.
        ASSERT_TRUE(board.wait_for_bytes(text + "\r\n"));
    }
    // Replacing cmd_tx drops the only command sender; no Shutdown is sent, so the worker must end
    // on its own.
    cmd_tx = {};
    EXPECT_TRUE(worker.wait_until_ended(2s));
}

// A thread that cannot be started is told as the reason, never answered with a handle to a
// worker that does not run. Threads are made to fail to start by asking each for more stack
// than the address space holds.
TEST(SerialWorkerSpawn, AThreadThatCannotStartIsAFailure)
{
    TempDir dir;
    auto [cmd_tx, cmd_rx] = make_channel<SerialCommand>();
    auto [ev_tx, ev_rx] = make_channel<SerialEvent>();
    pthread_attr_t usual;
    // The process's default thread attributes are saved so they can be put back.
    ASSERT_EQ(pthread_getattr_default_np(&usual), 0);
    pthread_attr_t huge;
    ASSERT_EQ(pthread_attr_init(&huge), 0);
    // pthread_attr_setstacksize accepts this size; only creating a thread with it fails.
    ASSERT_EQ(pthread_attr_setstacksize(&huge, std::size_t{1} << 62U), 0);
    // From here on, threads created without attributes of their own get this huge stack.
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    auto spawned =
        spawn_serial_worker(std::move(cmd_rx), std::move(ev_tx), std::make_shared<RowBuffer>(), dir.path() / "log");
    // Put back before any ASSERT can return, so later tests start threads normally.
    EXPECT_EQ(pthread_setattr_default_np(&usual), 0);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&usual);
    ASSERT_TRUE(std::holds_alternative<Failure>(spawned)) << "a handle to a worker that never ran";
    // The Failure carries a reason; its text is never empty.
    EXPECT_FALSE(std::get<Failure>(spawned).text.empty());
}

TEST_F(SerialWorkerTest, RowBufferKeepsTheNewest100000AndCountsTheRest)
{
    // Closed so that no batches collect in a channel nobody reads.
    lines.close(); // nobody reads the line sink in this test
    open_board();
    std::string burst;
    for (int i = 0; i < 150000; ++i)
        burst += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(board.send_raw(burst));
    // pending() counts dropped rows too, so it reaches 150,000; 30 s allows for a burst of roughly
    // 1.7 MB.
    ASSERT_TRUE(wait_rows(150000, 30s));
    const RowBuffer::Taken taken = rows->take();
    EXPECT_EQ(taken.rows.size(), 100000U);
    EXPECT_EQ(taken.dropped, 50000U);
    EXPECT_EQ(taken.rows.front().text, "line 50000");
    EXPECT_EQ(taken.rows.back().text, "line 149999");
}

TEST_F(SerialWorkerTest, SplitDownloadMarkerReleasesThePortAfterTheBatch)
{
    send(command::SetCloseOnDownload{true});
    open_board();
    // The marker is cut across two sends, and the first part even ends in a line break, yet the
    // worker joins it with the next read to find the marker.
    ASSERT_TRUE(board.send_plain("boot: Flash Down\r\n"));
    ASSERT_EQ(wait_lines(1).size(), 1U);
    ASSERT_TRUE(board.send_plain("load Start\r\nafter the marker\r\n"));
    // The release is reported as a status that is not connected.
    auto s = wait_status("Flash Download Start: port released for download");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->connected);
    const auto got = wait_lines(2);
    ASSERT_EQ(got.size(), 2U);
    // Lines in the same read after the marker are still delivered; the port goes only after the
    // batch.
    EXPECT_EQ(got[1].text, "after the marker");
    // The board sees its peer close.
    EXPECT_TRUE(board.wait_for_peer(false));
    // Released means forgotten: no reconnect follows.
    EXPECT_FALSE(wait_event<event::Reconnecting>([](const auto&) { return true; }, 1200ms));
}

TEST_F(SerialWorkerTest, DownloadMarkerIsIgnoredWhenReleaseIsOff)
{
    open_board();
    // Release is off by default, so the marker is an ordinary line.
    ASSERT_TRUE(board.send_plain("Flash Download Start\r\n"));
    ASSERT_EQ(wait_lines(1).size(), 1U);
    EXPECT_FALSE(wait_status("Flash Download Start: port released for download", 300ms));
    EXPECT_TRUE(board.peer_open());
}

TEST_F(SerialWorkerTest, SendsWithoutPortAreReportedAndTrackedSendsStillEcho)
{
    // With no port open, a sent line is reported in an Info that keeps only the start of the line:
    // " and more" is cut off, while each two-byte "é" stays whole.
    const std::string long_text = "0123456789abcdefghij\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9KLMNOPQRSTUVWXYZ and more";
    send(command::SendLine{long_text});
    ASSERT_TRUE(
        wait_info("Not sent (port not open): 0123456789abcdefghij\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9KLMNOPQRSTUVWXYZ"));
    send(command::SendRaw{{0x1B}});
    // A raw send is described as "control byte" rather than shown.
    ASSERT_TRUE(wait_info("Not sent (port not open): control byte"));
    // A tracked send is reported as not sent, yet it is still echoed on channel 0.
    send(command::SendTracked{"ATI", 7});
    ASSERT_TRUE(wait_info("Not sent (port not open): ATI"));
    const auto echo = wait_lines(1);
    ASSERT_EQ(echo.size(), 1U);
    EXPECT_EQ(echo[0].channel, 0);
    // The echo text begins with a NUL byte, hence the explicit length of 7.
    EXPECT_EQ(echo[0].text, std::string("\0SENT:7", 7));
    // Close with no port open still answers "Disconnected", and not as a failure.
    send(command::Close{});
    auto s = wait_status("Disconnected");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->connected);
    EXPECT_FALSE(s->failure);
}

// Each as a failure, which the status line keeps beside others of the same moment.
TEST_F(SerialWorkerTest, OpenFailuresAreReported)
{
    // A missing device, then parity 3 and then stop bits 1 on the board, which this platform
    // rejects with its own texts.
    const std::pair<PortSettings, const char*> cases[] = {
        {PortSettings{(dir.path() / "no-such-port").string(), 115200, 0, 3, 0},
         "Open failed: No such file or directory"},
        {PortSettings{board.path().string(), 115200, 0, 3, 3},
         "Open failed: Mark/Space parity is only supported on Windows"},
        {PortSettings{board.path().string(), 115200, 1, 3, 0},
         "Open failed: 1.5 stop bits is only supported on Windows"},
    };
    for (const auto& [settings, text] : cases) {
        send(command::Open{settings});
        const auto status = wait_status(text);
        ASSERT_TRUE(status) << text;
        EXPECT_TRUE(status->failure) << text;
    }
}

TEST_F(SerialWorkerTest, SecondOpenerOfTheSamePortIsRefused)
{
    open_board();
    auto [cmd_tx, cmd_rx] = make_channel<SerialCommand>();
    auto [ev_tx, ev_rx] = make_channel<SerialEvent>();
    // A second worker on the same board, with its own channels and row buffer; it shares only the
    // capture directory.
    auto other = std::get<SerialWorkerThread>(
        spawn_serial_worker(std::move(cmd_rx), std::move(ev_tx), std::make_shared<RowBuffer>(), dir.path() / "log"));
    cmd_tx.send(command::Open{board_settings()});
    std::optional<SerialEvent> e;
    // Waits up to 100 × 50 ms = 5 s for the first event, which must be the refusal.
    for (int i = 0; i < 100 && !e; ++i)
        e = ev_rx.receive_for(50ms);
    ASSERT_TRUE(e);
    auto* status = std::get_if<event::Status>(&*e);
    ASSERT_TRUE(status);
    EXPECT_THAT(status->text, ::testing::StartsWith("Open failed: "));
    EXPECT_FALSE(status->connected);
    // Shutdown and the wait end this second worker; the fixture's destructor ends the first.
    cmd_tx.send(command::Shutdown{});
    EXPECT_TRUE(other.wait_until_ended(2s));
}

// Another program holds the board with TIOCEXCL alone, which does not stop root's open(2).
TEST_F(SerialWorkerTest, PortHeldExclusivelyByAnotherProgramIsRefusedAsBusy)
{
    // The device is opened directly, as another program would open it, and TIOCEXCL is then set on
    // it.
    const int holder = ::open(board.device_path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::ioctl(holder, TIOCEXCL), 0);
    send(command::Open{board_settings()});
    const auto status = wait_event<event::Status>();
    EXPECT_TRUE(status);
    // EXPECT rather than ASSERT, so the ioctl and close below always run and the device is freed.
    if (status) {
        EXPECT_EQ(status->text, "Open failed: Device or resource busy");
        EXPECT_FALSE(status->connected);
    }
    ::ioctl(holder, TIOCNXCL);
    ::close(holder);
}

TEST_F(SerialWorkerTest, OpenWhileOpenDropsTheOldPortFirst)
{
    open_board();
    // The second Open at a new speed drops the first port; the status shows the new baud rate.
    send(command::Open{board_settings(115200)});
    EXPECT_TRUE(wait_status("Connected " + board.path().string() + " @ 115200"));
}

// Every line reaches the log until STOP, and nothing the board sends after it: commands run
// in order, so once the board has a line sent after EndLog, the log is closed.
TEST_F(SerialWorkerTest, SerialLogGetsEveryLineAndFailuresAreReported)
{
    send(command::SetTimestamp{false});
    const auto path = dir.path() / "serial.txt";
    // BeginLog takes the file, the port name used for rotated names, and the size limit, where 0
    // means no rotation.
    send(command::BeginLog{path, board.path().string(), 0});
    open_board();
    ASSERT_TRUE(board.send_text_line(1, "one"));
    ASSERT_TRUE(board.send_text_line(0, "two"));
    ASSERT_TRUE(wait_rows(2));
    send(command::EndLog{});
    // Commands run in order, so once "sync" reaches the board, EndLog has been carried out.
    send(command::SendLine{"sync"});
    ASSERT_TRUE(board.wait_for_bytes("sync\r\n"));
    ASSERT_TRUE(board.send_text_line(1, "after the stop"));
    // Three rows mean the worker has handled the line sent after the stop, so the file is complete
    // when it is read.
    ASSERT_TRUE(wait_rows(3));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With time-stamping off, lines start with the prefix, and "after the stop" is absent.
    EXPECT_EQ(text.str(), "[Core0] one\ntwo\n");

    // A log in a place where no file can be made.
    std::ofstream(dir.path() / "plain-file") << "x";
    // No log can be created below a regular file; the failure comes as a LogStopped event.
    send(command::BeginLog{dir.path() / "plain-file" / "log.txt", "p", 0});
    auto stopped = wait_event<event::LogStopped>();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->text, "Log start failed: Not a directory");
}

// CLOSE forgets the port as the one to reopen: it stays closed, where a lost port would be
// reopened 500 ms later.
TEST_F(SerialWorkerTest, ClosedPortIsNotReopened)
{
    open_board();
    send(command::Close{});
    ASSERT_TRUE(wait_status("Disconnected"));
    ASSERT_TRUE(board.wait_for_peer(false));
    // No connected status may come within 1,500 ms, three times the reopen delay.
    EXPECT_FALSE(wait_event<event::Status>([](const event::Status& s) { return s.connected; }, 1500ms));
    EXPECT_FALSE(board.peer_open());
}

// A failed OPEN does not become the port to reopen: the port stays closed when the board
// shows up later.
TEST_F(SerialWorkerTest, FailedOpenIsNotRetried)
{
    // The board is gone before the Open, so the open fails with "No such file or directory".
    board.vanish();
    send(command::Open{board_settings()});
    ASSERT_TRUE(wait_status("Open failed: No such file or directory"));
    board.come_back();
    // Even with the board back, a failed open leaves nothing to retry.
    EXPECT_FALSE(wait_event<event::Status>([](const event::Status& s) { return s.connected; }, 1500ms));
    EXPECT_FALSE(board.peer_open());
}

TEST_F(SerialWorkerTest, DroppedTimedSinkLeavesLinesAndRowsAlone)
{
    auto [timed_tx, timed_rx] = make_channel<SharedLines>();
    send(command::SetTimedSink{timed_tx});
    open_board();
    // Closing the timed sink's receiver must not stop lines or rows.
    timed_rx.close();
    ASSERT_TRUE(board.send_text_line(1, "a"));
    ASSERT_TRUE(board.send_text_line(1, "b"));
    EXPECT_EQ(wait_lines(2).size(), 2U);
    EXPECT_TRUE(wait_rows(2));
}

TEST_F(SerialWorkerTest, CaptureChannelsGoToFilesInTheLogDirectory)
{
    open_board();
    // The literal is split so that \x05 does not take in the digits after it; channel 3 carries
    // capture bytes.
    ASSERT_TRUE(board.send_framed(3, std::string("~\x05"
                                                 "123",
                                                 5)));
    // A text line after the frame; once it comes back, the read that held the frame has been
    // handled.
    ASSERT_TRUE(board.send_text_line(1, "sync"));
    ASSERT_EQ(wait_lines(1).size(), 1U);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "log"))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1U);
    // One capture file, named BT_ plus the date and the time to the second, ending in .bin.
    EXPECT_THAT(names[0], ::testing::MatchesRegex("BT_[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{6}\\.bin"));
}

// A lost port ends the captures as a closed one does: after the board is back, the next bytes
// go to a new file, and the frame cut off by the loss is not completed by them.
TEST_F(SerialWorkerTest, CapturesEndWithALostPortAndStartAfreshWhenItIsBack)
{
    open_board();
    // Only the first bytes of a frame are sent before the loss.
    ASSERT_TRUE(board.send_framed(3, "~\x05"
                                     "1")); // half a frame; the rest comes after the loss
    ASSERT_TRUE(board.send_text_line(1, "before"));
    ASSERT_EQ(wait_lines(1).size(), 1U);

    board.hang_up();
    ASSERT_TRUE(wait_event<event::Reconnecting>());
    board.come_back();
    ASSERT_TRUE(wait_status("Reconnected " + board.path().string() + " @ 1500000"));
    // The rest of the frame goes to a new capture file and is not appended to the first.
    ASSERT_TRUE(board.send_framed(3, "23"));
    ASSERT_TRUE(board.send_text_line(1, "after"));
    ASSERT_EQ(wait_lines(1).size(), 1U);
    // The lines of a read go out before its capture bytes are flushed: closing writes them.
    send(command::Close{});
    // "Disconnected" means the close, which writes the capture files, is done.
    ASSERT_TRUE(wait_status("Disconnected"));

    // Named by the time they were created: sorted, they are in that order.
    std::vector<std::string> contents;
    for (const std::string& name : file_names(dir.path() / "log"))
        contents.push_back(read_file(dir.path() / "log" / name));
    // The first file holds the half frame, and the second holds only "23".
    EXPECT_EQ(contents, (std::vector<std::string>{"~\x05"
                                                  "1",
                                                  "23"}));
}

} // namespace
} // namespace kelvo
