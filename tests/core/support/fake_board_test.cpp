// The board stand-in must behave like a board behind a serial cable before any end-to-end
// test can trust it: these tests open it with plain system calls, as a terminal program
// would, and once through the project's own serial port.

#include "tests/support/fake_board.hpp"
#include "tests/support/frame_encoding.hpp"

#include "core/serial/serial_port.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Upper bound for waits that should end far sooner; it only keeps a broken test from hanging.
constexpr auto generous = 5s;

// Builds a byte string from the given values, each narrowed to char, so bytes such as 0x00 and
// 0xFF can be written inline.
std::string bytes(std::initializer_list<unsigned> values)
{
    std::string out;
    for (const unsigned value : values) {
        out.push_back(static_cast<char>(value));
    }
    return out;
}

// The slave side as a program opens it: no controlling terminal, raw mode.
class OpenedPort {
public:
    // O_NOCTTY keeps the pty from becoming this process's controlling terminal. A failed open
    // throws with errno, failing the test at construction.
    explicit OpenedPort(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        if (fd_ < 0) {
            throw std::system_error(errno, std::generic_category(), "open " + path.string());
        }
        // cfmakeraw turns off echo, canonical lines and CR/NL translation, so bytes such as 0xFF
        // and \r pass unchanged. If tcgetattr fails, the mode is left as it is.
        termios mode{};
        if (::tcgetattr(fd_, &mode) == 0) {
            ::cfmakeraw(&mode);
            ::tcsetattr(fd_, TCSANOW, &mode);
        }
    }
    ~OpenedPort() { ::close(fd_); }
    // Copying is deleted so the descriptor is closed exactly once, by the destructor.
    OpenedPort(const OpenedPort&) = delete;
    OpenedPort& operator=(const OpenedPort&) = delete;

    int fd() const { return fd_; }

    void write(std::string_view data) const
    {
        // A short write fails the test; inside this void helper, ASSERT returns only from the
        // helper, not from the test.
        ASSERT_EQ(::write(fd_, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    }

    // Reads until `count` bytes arrived or the time is up.
    std::string read_exactly(std::size_t count, std::chrono::milliseconds timeout = generous) const
    {
        std::string got;
        const auto deadline = Clock::now() + timeout;
        while (got.size() < count && Clock::now() < deadline) {
            pollfd ready{fd_, POLLIN, 0};
            // A poll timeout, a poll error or no POLLIN loops again, so a hang-up reported without
            // POLLIN ends the loop only at the deadline. The 50 ms poll keeps the deadline
            // checked.
            if (::poll(&ready, 1, 50) <= 0 || (ready.revents & POLLIN) == 0) {
                continue;
            }
            std::array<char, 4096> buffer{};
            // Asks for no more than the bytes still wanted, so anything past count stays queued
            // for the next call.
            const ssize_t n = ::read(fd_, buffer.data(), std::min(buffer.size(), count - got.size()));
            // End of file or a read error (such as EIO after a hang-up) returns early with what
            // has arrived.
            if (n <= 0) {
                break;
            }
            got.append(buffer.data(), static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int fd_;
};

// --- the wire format --------------------------------------------------------------------

struct FrameCase {
    std::uint8_t channel;
    std::string payload;
    // Largest payload per frame: longer payloads split into frames of this size plus a shorter
    // last frame.
    std::size_t max_payload;
    std::string wire;
};

// A frame is 0xFF, a control byte, then up to max_payload bytes, and an empty payload gives no
// frame. For channel 1 with four bytes, 1<<5 is 0x20 and (4-1)<<2 is 0x0C. Their sum 0x2C has
// three set bits, so bit 0 is set for even parity, giving 0x2D. Channel 8 and max_payload 0 or
// above 8 throw.
TEST(FrameEncoding, BuildsTheBoardsFrames)
{
    const std::vector<FrameCase> cases{
        {1, "ab\r\n", 8, bytes({0xFF, 0x2D, 'a', 'b', 0x0D, 0x0A})},
        {3, "x", 8, bytes({0xFF, 0x60, 'x'})},
        {0, "x", 8, bytes({0xFF, 0x00, 'x'})},
        // A payload 0xFF is data and travels as it is.
        {2, bytes({0xFF}), 8, bytes({0xFF, 0x41, 0xFF})},
        // Ten bytes: a full frame of eight (channel 2, length 8: 0x5C), then one of two (0x44).
        {2, "0123456789", 8, bytes({0xFF, 0x5C}) + "01234567" + bytes({0xFF, 0x44}) + "89"},
        {1, "abcde", 2, bytes({0xFF, 0x24, 'a', 'b', 0xFF, 0x24, 'c', 'd', 0xFF, 0x21, 'e'})},
        {5, "", 8, ""},
    };
    for (const FrameCase& c : cases) {
        EXPECT_EQ(encode_frames(c.channel, c.payload, c.max_payload), c.wire)
            << "channel " << int{c.channel} << ", " << c.payload.size() << " bytes";
    }
    EXPECT_THROW(encode_frames(8, "x"), std::invalid_argument);
    EXPECT_THROW(encode_frames(1, "x", 9), std::invalid_argument);
    EXPECT_THROW(encode_frames(1, "x", 0), std::invalid_argument);
}

// Covers all 64 channel and length pairs. The channel sits in bits 5-7 and length minus one in
// bits 2-4, with bit 1 clear. Bits 0 and 2-7 hold an even number of ones. Sorting, then
// std::unique, shows all 64 bytes differ.
TEST(FrameEncoding, EveryControlByteCarriesItsFieldsAndEvenParity)
{
    std::vector<std::uint8_t> seen;
    for (std::uint8_t channel = 0; channel < 8; ++channel) {
        for (std::size_t length = 1; length <= 8; ++length) {
            const std::uint8_t control = frame_control_byte(channel, length);
            EXPECT_EQ(control >> 5, channel);
            EXPECT_EQ(((control >> 2) & 7U) + 1U, length);
            EXPECT_EQ(control & 2U, 0U);
            // 0xFD masks out only bit 1, so the parity count includes bit 0 together with the
            // field bits.
            EXPECT_EQ(__builtin_popcount(control & 0xFDU) % 2, 0) << int{control};
            seen.push_back(control);
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

// Outside frames each 0xFF is doubled and every other byte passes unchanged. Inside a frame, a
// 0xFF payload byte is sent once.
TEST(FrameEncoding, PlainDataDoublesTheEscapeByte)
{
    EXPECT_EQ(encode_plain("ok\r\n"), "ok\r\n");
    EXPECT_EQ(encode_plain(bytes({'a', 0xFF, 'b'})), bytes({'a', 0xFF, 0xFF, 'b'}));
}

// --- the stand-in -----------------------------------------------------------------------

TEST(FakeBoard, PublishesItsSlaveUnderAStablePathAndHoldsNothingOnIt)
{
    FakeBoard board;
    // path() is a link named ttyFAKE0 that points at the /dev/pts slave given by device_path().
    ASSERT_TRUE(std::filesystem::is_symlink(board.path()));
    EXPECT_EQ(board.path().filename(), "ttyFAKE0");
    EXPECT_EQ(std::filesystem::read_symlink(board.path()).string(), board.device_path());
    EXPECT_TRUE(board.device_path().starts_with("/dev/pts/"));

    // No descriptor of this process may point at the slave, or the program's exclusive open
    // would share the device with the stand-in.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone; // the directory's own descriptor closes while we iterate
        // With the error_code overload, a descriptor that has closed gives an empty path, which
        // never equals the device path.
        EXPECT_NE(std::filesystem::read_symlink(entry.path(), gone).string(), board.device_path());
    }
    EXPECT_FALSE(board.peer_open());

    {
        OpenedPort port(board.path());
        EXPECT_EQ(::ioctl(port.fd(), TIOCEXCL), 0);
        EXPECT_EQ(::flock(port.fd(), LOCK_EX | LOCK_NB), 0);
        // wait_for_peer(true) sees the slave opened; once port goes out of scope and closes it,
        // wait_for_peer(false) sees it closed.
        EXPECT_TRUE(board.wait_for_peer(true));
    }
    EXPECT_TRUE(board.wait_for_peer(false));
}

TEST(FakeBoard, CollectsWhatTheProgramWritesAndCutsCrLfLines)
{
    FakeBoard board;
    OpenedPort port(board.path());
    port.write("first\r\nsec");
    port.write("ond\r");
    port.write(std::string("\n\r\nhalf") + bytes({0x00, 0xFF}));

    // received() keeps every byte across the split writes. received_lines() holds only lines ended
    // by CR LF, without the terminator, so the unfinished "half" with its NUL and 0xFF is not a
    // line.
    const std::string expected = "first\r\nsecond\r\n\r\nhalf" + bytes({0x00, 0xFF});
    ASSERT_TRUE(board.wait_for_bytes(expected));
    EXPECT_EQ(board.received(), expected);
    EXPECT_EQ(board.received_lines(), (std::vector<std::string>{"first", "second", ""}));
    // A 0 ms wait checks only the lines already collected.
    EXPECT_TRUE(board.wait_for_line("second", 0ms));
    EXPECT_FALSE(board.wait_for_line("half", 0ms));

    // After clear_received, bytes are collected again from empty.
    board.clear_received();
    EXPECT_EQ(board.received(), "");
    port.write("x\r\n");
    EXPECT_TRUE(board.wait_for_line("x"));
    EXPECT_EQ(board.received(), "x\r\n");
}

// on_line sees every complete line in order, answered or not. A returned string goes back with CR
// LF appended, plain by default or framed on the channel given as the second argument.
TEST(FakeBoard, ResponderAnswersLinesPlainOrFramed)
{
    FakeBoard board;
    OpenedPort port(board.path());
    std::vector<std::string> offered;
    board.on_line([&offered](const std::string& line) -> std::optional<std::string> {
        offered.push_back(line);
        if (line == "AT") {
            return "OK";
        }
        return std::nullopt;
    });

    // The line without an answer comes first: had it been answered, its reply would arrive
    // before the OK.
    port.write("ATI\r\nA");
    // "AT" is split across two writes, so the responder is only offered it once its CR LF arrives.
    port.write("T\r\n");
    EXPECT_EQ(port.read_exactly(4), "OK\r\n");
    ASSERT_TRUE(board.wait_for_line("AT"));
    EXPECT_EQ(offered, (std::vector<std::string>{"ATI", "AT"}));

    board.on_line([](const std::string&) -> std::optional<std::string> { return "OK"; }, 1);
    port.write("AT\r\n");
    EXPECT_EQ(port.read_exactly(6), bytes({0xFF, 0x2D, 'O', 'K', 0x0D, 0x0A}));
}

// send_framed frames its payload as given. send_text_line appends CR LF, sending plain on channel
// 0 and framed on other channels: channel 3 with three bytes traces to 0x69 as shown for 0x2D.
// send_plain doubles 0xFF, and send_raw writes its bytes untouched.
TEST(FakeBoard, SendersPutTheRightBytesOnTheWire)
{
    FakeBoard board;
    OpenedPort port(board.path());

    ASSERT_TRUE(board.send_framed(1, "ab\r\n"));
    EXPECT_EQ(port.read_exactly(6), bytes({0xFF, 0x2D, 0x61, 0x62, 0x0D, 0x0A}));

    ASSERT_TRUE(board.send_text_line(0, "boot"));
    EXPECT_EQ(port.read_exactly(6), "boot\r\n");

    ASSERT_TRUE(board.send_text_line(3, "x"));
    EXPECT_EQ(port.read_exactly(5), bytes({0xFF, 0x69, 'x', 0x0D, 0x0A}));

    ASSERT_TRUE(board.send_plain(bytes({0xFF})));
    EXPECT_EQ(port.read_exactly(2), bytes({0xFF, 0xFF}));

    ASSERT_TRUE(board.send_raw(bytes({0xFF, 0x00, 'z'})));
    EXPECT_EQ(port.read_exactly(3), bytes({0xFF, 0x00, 'z'}));
}

TEST(FakeBoard, HangUpIsSeenByThePortAndComeBackServesTheSamePath)
{
    FakeBoard board;
    const std::string first_device = board.device_path();
    OpenedPort old_port(board.path());
    ASSERT_TRUE(board.wait_for_peer(true));

    // After hang_up, the open slave reports POLLHUP and a read gives 0 or fails with EIO. The
    // device node is gone, device_path() is empty, sends fail and no peer counts as open.
    board.hang_up();
    pollfd hup{old_port.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&hup, 1, 5000), 1);
    EXPECT_NE(hup.revents & POLLHUP, 0);
    char byte = 0;
    const ssize_t got = ::read(old_port.fd(), &byte, 1);
    // End of input after the hang-up may show as 0 bytes or as EIO, and both are accepted.
    EXPECT_TRUE(got == 0 || (got < 0 && errno == EIO)) << got;
    EXPECT_FALSE(std::filesystem::exists(first_device));
    EXPECT_EQ(board.device_path(), "");
    EXPECT_FALSE(board.send_plain("lost"));
    EXPECT_FALSE(board.peer_open());

    // come_back serves a new terminal through the same ttyFAKE0 link, so old and new device paths
    // may differ.
    board.come_back();
    ASSERT_TRUE(std::filesystem::exists(board.path()));
    EXPECT_EQ(std::filesystem::read_symlink(board.path()).string(), board.device_path());
    OpenedPort new_port(board.path());
    ASSERT_TRUE(board.send_text_line(0, "again"));
    EXPECT_EQ(new_port.read_exactly(7), "again\r\n");
    new_port.write("hello\r\n");
    EXPECT_TRUE(board.wait_for_line("hello"));
}

TEST(FakeBoard, VanishRemovesThePathAndComeBackRestoresIt)
{
    FakeBoard board;
    const std::string device = board.device_path();
    board.vanish();
    // symlink_status looks at the link itself, so this checks that the link is removed, not merely
    // that it dangles.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(board.path())));
    EXPECT_LT(::open(board.path().c_str(), O_RDWR | O_NOCTTY), 0);
    EXPECT_EQ(errno, ENOENT);

    board.come_back();
    // vanish removes only the link, so come_back points it at the same device again.
    EXPECT_EQ(board.device_path(), device); // not hung up: the same terminal is served again
    OpenedPort port(board.path());
    port.write("back\r\n");
    EXPECT_TRUE(board.wait_for_line("back"));
}

TEST(FakeBoard, FloodDeliversWholeCopiesOfThePattern)
{
    FakeBoard board;
    OpenedPort port(board.path());
    const std::string pattern = encode_frames(1, "0123456789abcdef\r\n");

    // Unpaced: the flood writes as fast as the port drains; every byte it counts arrives, in
    // order.
    auto written = board.flood(pattern, 100ms);
    std::string got;
    // Draining while the flood runs lets it keep writing; each read is capped at 50 ms so the
    // future is rechecked often.
    while (written.wait_for(0ms) != std::future_status::ready) {
        got += port.read_exactly(pattern.size(), 50ms);
    }
    const std::uint64_t count = written.get();
    ASSERT_GT(count, 0U);
    ASSERT_GE(count, got.size());
    // Bytes still queued after the flood ended are read until the reported count.
    got += port.read_exactly(count - got.size());
    ASSERT_EQ(got.size(), count);
    // The count is a whole number of pattern copies, and each copy arrives intact and in order.
    ASSERT_EQ(count % pattern.size(), 0U);
    for (std::size_t at = 0; at < got.size(); at += pattern.size()) {
        ASSERT_EQ(got.compare(at, pattern.size(), pattern), 0) << "at " << at;
    }

    // Paced: never more than the rate allows over the duration.
    const std::uint64_t paced = board.flood(pattern, 200ms, 2000).get();
    EXPECT_LE(paced, 2000U * 200U / 1000U);
    // copies reaches at least paced bytes; matching exactly paced bytes read also requires paced
    // to be a whole number of copies.
    std::string copies;
    while (copies.size() < paced) {
        copies += pattern;
    }
    EXPECT_EQ(port.read_exactly(paced), copies);

    // Pieces in turn, paced: none skipped while waiting for its moment, none repeated early.
    const std::vector<std::string> pieces{"one\r\n", "two\r\n", "three\r\n"};
    // The pieces are sent in turn and wrap around. More than the first two pieces (10 bytes) must
    // go out, showing that pacing kept sending after them.
    const std::uint64_t in_turn = board.flood(pieces, 300ms, 200).get();
    std::string expected;
    for (std::size_t k = 0; expected.size() < in_turn; ++k) {
        expected += pieces[k % pieces.size()];
    }
    ASSERT_GT(in_turn, pieces[0].size() + pieces[1].size());
    EXPECT_EQ(port.read_exactly(in_turn), expected);
}

// Destroying the board while a ten-minute flood runs and a responder is set must end both. The
// future is ready right after the block, so destruction stopped the flood rather than waiting out
// its duration.
TEST(FakeBoard, DestructionEndsARunningFloodAndTheReader)
{
    std::future<std::uint64_t> written;
    {
        FakeBoard board;
        OpenedPort port(board.path());
        board.on_line([](const std::string&) -> std::optional<std::string> { return "busy"; });
        written = board.flood("x", std::chrono::minutes(10));
        port.write("AT\r\n");
        ASSERT_TRUE(board.wait_for_line("AT"));
    }
    EXPECT_EQ(written.wait_for(0ms), std::future_status::ready);
}

// --- through the project's serial port ----------------------------------------------------

TEST(FakeBoard, ServesTheProjectsSerialPortIncludingLossAndReturn)
{
    FakeBoard board;
    board.on_line([](const std::string& line) -> std::optional<std::string> {
        return line == "AT" ? std::optional<std::string>("OK") : std::nullopt;
    });
    // The project's port opens the board through its stable link path at 115200 baud.
    const PortSettings settings{board.path().string(), 115200, 0, 3, 0};

    // Appends r.count bytes from each read until count bytes have arrived, an error status
    // appears, or the deadline passes.
    auto read_until = [](SerialPort& port, std::size_t count) {
        std::string got;
        std::array<std::uint8_t, 256> buffer{};
        const auto deadline = Clock::now() + generous;
        while (got.size() < count && Clock::now() < deadline) {
            const ReadResult r = port.read(buffer, 20);
            if (r.status == ReadStatus::Error) {
                break;
            }
            got.append(reinterpret_cast<const char*>(buffer.data()), r.count);
        }
        return got;
    };

    OrFailure<SerialPort> opened = SerialPort::open(settings);
    if (const auto* failed = std::get_if<Failure>(&opened))
        FAIL() << failed->text;
    SerialPort& port = std::get<SerialPort>(opened);
    const std::string at = "AT\r\n";
    const std::optional<Failure> written =
        port.write_all(std::span(reinterpret_cast<const std::uint8_t*>(at.data()), at.size()));
    ASSERT_FALSE(written) << written->text;
    EXPECT_EQ(read_until(port, 4), "OK\r\n");

    // After hang_up, reads must turn from timed out to an error within the deadline, and a fresh
    // open of the same path fails.
    board.hang_up();
    std::array<std::uint8_t, 16> buffer{};
    ReadResult lost;
    const auto deadline = Clock::now() + generous;
    do {
        lost = port.read(buffer, 20);
    } while (lost.status == ReadStatus::TimedOut && Clock::now() < deadline);
    EXPECT_EQ(lost.status, ReadStatus::Error);
    EXPECT_TRUE(std::holds_alternative<Failure>(SerialPort::open(settings)));

    // After come_back a fresh open succeeds, and channel 2 text arrives framed exactly as
    // encode_frames builds it.
    board.come_back();
    OrFailure<SerialPort> reopened = SerialPort::open(settings);
    if (const auto* failed = std::get_if<Failure>(&reopened))
        FAIL() << failed->text;
    ASSERT_TRUE(board.send_text_line(2, "up"));
    EXPECT_EQ(read_until(std::get<SerialPort>(reopened), 6), encode_frames(2, "up\r\n"));
}

} // namespace
} // namespace kelvo
