#include "core/serial/line_settings.hpp"
#include "core/serial/port_speed.hpp"
#include "core/serial/serial_port.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <numeric>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <pty.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

namespace kelvo {
namespace {

// A pseudo-terminal pair. The test keeps its own slave descriptor to look at the line
// settings the port applied; the port under test opens the slave again by its path.
class PtyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
        char name[128]{};
        ASSERT_EQ(::ttyname_r(slave_, name, sizeof name), 0);
        path_ = name;
    }
    void TearDown() override
    {
        close_master();
        if (slave_ >= 0)
            ::close(slave_);
    }
    void close_master()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

    PortSettings settings(std::uint32_t baud = 1'500'000) const { return PortSettings{path_, baud, 0, 3, 0}; }

    SerialPort open_ok(const PortSettings& s)
    {
        OrFailure<SerialPort> r = SerialPort::open(s);
        if (const auto* failed = std::get_if<Failure>(&r)) {
            ADD_FAILURE() << failed->text;
            throw std::runtime_error("open failed: " + failed->text);
        }
        return std::get<SerialPort>(std::move(r));
    }

    void master_write(const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads from the master until `count` bytes arrived or nothing came for a second.
    std::vector<std::uint8_t> master_read(std::size_t count)
    {
        std::vector<std::uint8_t> got;
        std::uint8_t buf[4096];
        while (got.size() < count) {
            pollfd pfd{master_, POLLIN, 0};
            if (::poll(&pfd, 1, 1000) <= 0)
                break;
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0)
                break;
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    }

    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

std::vector<std::uint8_t> every_byte_value()
{
    std::vector<std::uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

// Reads until `count` bytes arrived; stops early at an error or after many idle time-outs.
std::vector<std::uint8_t> port_read(SerialPort& port, std::size_t count)
{
    std::vector<std::uint8_t> got;
    std::vector<std::uint8_t> buf(65536);
    int idle = 0;
    while (got.size() < count && idle < 100) {
        const ReadResult r = port.read(buf, 20);
        if (r.status == ReadStatus::Error)
            break;
        if (r.status == ReadStatus::TimedOut) {
            ++idle;
            continue;
        }
        EXPECT_GT(r.count, 0u);
        got.insert(got.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(r.count));
    }
    return got;
}

TEST(LineSettings, FrameRawModeAndNoFlowControl)
{
    struct Case {
        std::uint8_t stop, data, parity;
        tcflag_t size;
        bool cstopb, parenb, parodd;
    };
    const Case cases[] = {
        {0, 3, 0, CS8, false, false, false},
        {2, 0, 1, CS5, true, true, true},
        {0, 1, 2, CS6, false, true, false},
        {2, 2, 0, CS7, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.stop} << "/" << int{c.data} << "/" << int{c.parity});
        // Start from a line that another program left cooked, with flow control and
        // mark/space parity: none of it may survive.
        termios tio{};
        tio.c_iflag = ICRNL | IXON | IXOFF | IXANY | ISTRIP;
        tio.c_oflag = OPOST | ONLCR;
        tio.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
        tio.c_cflag = CS7 | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL;
        apply_line_settings(tio, PortSettings{"/dev/ttyS0", 9600, c.stop, c.data, c.parity});
        EXPECT_EQ(tio.c_cflag & CSIZE, c.size);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.cstopb);
        EXPECT_EQ((tio.c_cflag & PARENB) != 0, c.parenb);
        EXPECT_EQ((tio.c_cflag & PARODD) != 0, c.parodd);
        EXPECT_EQ(tio.c_cflag & (CRTSCTS | CMSPAR), 0u);
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
        EXPECT_EQ(tio.c_cflag & HUPCL, HUPCL); // modem lines stay as the driver handles them
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    }
}

// A pseudo-terminal keeps any speed and the stop bits, but always reports 8 data bits
// without parity, so the frame itself is checked above.
TEST_F(PtyTest, AppliesAnySpeedAndRawMode)
{
    struct Case {
        std::uint32_t baud;
        std::uint8_t stop;
    };
    // 123,457 is in no table of standard speeds.
    const Case cases[] = {{1'500'000, 0}, {110, 2}, {6'000'000, 0}, {123'457, 2}, {9600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        SerialPort port = open_ok(PortSettings{path_, c.baud, c.stop, 3, 0});
        EXPECT_EQ(port_speed(slave_), c.baud);
        termios tio{};
        ASSERT_EQ(::tcgetattr(slave_, &tio), 0);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.stop == 2);
        EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    }
}

TEST_F(PtyTest, TransfersEveryByteValueUnchanged)
{
    SerialPort port = open_ok(settings());
    // Every value, CR, LF, Ctrl+C, XON/XOFF and 0xFF included, arrives as sent.
    const std::vector<std::uint8_t> bytes = every_byte_value();
    master_write(bytes);
    EXPECT_EQ(port_read(port, bytes.size()), bytes);

    const std::optional<Failure> written = port.write_all(bytes);
    EXPECT_FALSE(written) << written->text;
    EXPECT_EQ(master_read(bytes.size()), bytes);
}

TEST_F(PtyTest, WriteAllWaitsForRoomAndDeliversEverything)
{
    SerialPort port = open_ok(settings());
    // Far more than the pseudo-terminal buffers: the write meets a full buffer many times.
    std::vector<std::uint8_t> bytes(1 << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    std::vector<std::uint8_t> received;
    std::thread reader([&] { received = master_read(bytes.size()); });
    const std::optional<Failure> written = port.write_all(bytes);
    reader.join();
    EXPECT_FALSE(written) << written->text;
    EXPECT_TRUE(received == bytes) << "received " << received.size() << " of " << bytes.size() << " bytes";
}

// A send that lasts several stall limits in all, to a reader that keeps taking bytes, as a
// long line does on a slow line.
TEST_F(PtyTest, WriteAllOutlastsTheStallLimitWhileBytesKeepDraining)
{
    SerialPort port = open_ok(settings());
    constexpr std::chrono::milliseconds stall_limit{250};
    std::vector<std::uint8_t> bytes(192 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 509);
    // At most 1 KiB every 5 ms: the send takes most of a second or more, and never waits
    // long for room.
    std::vector<std::uint8_t> received;
    std::thread reader([&] {
        std::uint8_t buf[1024];
        while (received.size() < bytes.size()) {
            pollfd pfd{master_, POLLIN, 0};
            if (::poll(&pfd, 1, 2000) <= 0)
                break;
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0)
                break;
            received.insert(received.end(), buf, buf + n);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const std::optional<Failure> written = port.write_all(bytes, stall_limit);
    const auto took = std::chrono::steady_clock::now() - start;
    reader.join();
    EXPECT_FALSE(written) << written->text;
    EXPECT_TRUE(received == bytes) << "received " << received.size() << " of " << bytes.size() << " bytes";
    // Otherwise the case above was never met.
    EXPECT_GT(took, 2 * stall_limit);
}

TEST_F(PtyTest, WriteAllGivesUpWhenNothingDrains)
{
    SerialPort port = open_ok(settings());
    // Nobody reads the master: the write must end with an error instead of blocking.
    const std::vector<std::uint8_t> bytes(4 << 20, 0x55);
    EXPECT_EQ(port.write_all(bytes), Failure{"Write timed out"});
}

TEST_F(PtyTest, ReadWithoutInputTimesOut)
{
    SerialPort port = open_ok(settings());
    std::vector<std::uint8_t> buf(64);
    const ReadResult r = port.read(buf, 20);
    EXPECT_EQ(r.status, ReadStatus::TimedOut);
    EXPECT_EQ(r.count, 0u);
}

TEST_F(PtyTest, HangUpIsAnErrorNotATimeOut)
{
    SerialPort port = open_ok(settings());
    close_master();
    std::vector<std::uint8_t> buf(64);
    // Every read after the hang-up keeps saying so; none looks like "nothing yet".
    for (int i = 0; i < 3; ++i) {
        const ReadResult r = port.read(buf, 20);
        EXPECT_EQ(r.status, ReadStatus::Error);
        EXPECT_EQ(r.error, "Device disconnected");
    }
    const std::uint8_t byte = 0x41;
    const std::optional<Failure> written = port.write_all({&byte, 1});
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->text.empty());
}

// The worker's further reads into a batch: they never wait, and leave a hang-up for the
// waiting read to report, so that the bytes already taken are handled first.
TEST_F(PtyTest, ReadWaitingTakesOnlyWhatIsThereAndLeavesAHangUpToTheWaitingRead)
{
    SerialPort port = open_ok(settings());
    std::vector<std::uint8_t> buf(64);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.read_waiting(buf).status, ReadStatus::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));

    // The pseudo-terminal hands written bytes on a moment later: ask until they are there.
    master_write({'o', 'k'});
    ReadResult r;
    for (int i = 0; i < 200 && r.status == ReadStatus::TimedOut; ++i) {
        r = port.read_waiting(buf);
        if (r.status == ReadStatus::TimedOut)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(r.status, ReadStatus::Data);
    EXPECT_EQ(std::string(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(r.count)), "ok");
    EXPECT_EQ(port.read_waiting(buf).status, ReadStatus::TimedOut);

    close_master();
    EXPECT_EQ(port.read_waiting(buf).status, ReadStatus::TimedOut);
    const ReadResult lost = port.read(buf, 20);
    EXPECT_EQ(lost.status, ReadStatus::Error);
    EXPECT_EQ(lost.error, "Device disconnected");
}

// The worker's sleep on a silent port: it ends for input, for a hang-up and for the wake
// descriptor, and only for those.
TEST_F(PtyTest, ReadOrWakeEndsForInputHangUpOrWake)
{
    SerialPort port = open_ok(settings());
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ASSERT_GE(wake, 0);
    std::vector<std::uint8_t> buf(64);

    // A wake with nothing to read says "nothing arrived" and leaves the descriptor set.
    ASSERT_EQ(::eventfd_write(wake, 1), 0);
    EXPECT_EQ(port.read_or_wake(buf, wake).status, ReadStatus::TimedOut);
    eventfd_t count = 0;
    EXPECT_EQ(::eventfd_read(wake, &count), 0);

    // Input that arrives while the port sleeps.
    std::thread board([this] { master_write({'h', 'i'}); });
    const ReadResult data = port.read_or_wake(buf, wake);
    board.join();
    ASSERT_EQ(data.status, ReadStatus::Data);
    EXPECT_EQ(std::string(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(data.count)), "hi");

    // A hang-up while it sleeps is the loss, never a wake.
    std::thread unplug([this] { close_master(); });
    unplug.join();
    const ReadResult lost = port.read_or_wake(buf, wake);
    EXPECT_EQ(lost.status, ReadStatus::Error);
    EXPECT_EQ(lost.error, "Device disconnected");
    ::close(wake);
}

TEST_F(PtyTest, SecondOpenIsRefusedUntilTheFirstCloses)
{
    {
        SerialPort first = open_ok(settings(1'500'000));
        const OrFailure<SerialPort> second = SerialPort::open(settings(9600));
        const auto* refused = std::get_if<Failure>(&second);
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->text, "Device or resource busy");
        // The refused opener changed nothing on the line.
        EXPECT_EQ(port_speed(slave_), 1'500'000u);

        // Moving the port keeps the device held; only the last owner releases it.
        SerialPort moved = std::move(first);
        EXPECT_FALSE(first.is_open());
        EXPECT_TRUE(moved.is_open());
        EXPECT_TRUE(std::holds_alternative<Failure>(SerialPort::open(settings())));
    }
    open_ok(settings(9600));
}

// Root gets past another program's TIOCEXCL in open(2); the port must refuse it all the
// same, or both programs would read the board's bytes, each a part of the stream.
TEST_F(PtyTest, PortHeldExclusivelyByAnotherProgramIsRefused)
{
    ASSERT_EQ(::ioctl(slave_, TIOCEXCL), 0);
    const std::uint32_t speed_before = port_speed(slave_).value_or(0);
    const OrFailure<SerialPort> refused = SerialPort::open(settings(9600));
    ASSERT_TRUE(std::holds_alternative<Failure>(refused));
    EXPECT_EQ(std::get<Failure>(refused).text, "Device or resource busy");
    // The refused opener changed nothing and left the holder's claim in place.
    EXPECT_EQ(port_speed(slave_), speed_before);
    int exclusive = 0;
    ASSERT_EQ(::ioctl(slave_, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);

    // Once the holder lets go, the port opens and holds the device the same two ways.
    ASSERT_EQ(::ioctl(slave_, TIOCNXCL), 0);
    SerialPort port = open_ok(settings());
    ASSERT_EQ(::ioctl(slave_, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    EXPECT_NE(::flock(slave_, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
}

// The line refuses its settings (an adapter pulled between the open and the set-up): OPEN
// fails with the reason, and nothing of the attempt keeps holding the device.
TEST_F(PtyTest, LineSetUpFailureGivesTheReasonAndClosesThePort)
{
    const auto open_descriptors = [] {
        const std::filesystem::directory_iterator fds("/proc/self/fd");
        return std::distance(begin(fds), end(fds));
    };
    const auto before = open_descriptors();
    const OrFailure<SerialPort> refused = SerialPort::open(settings(), [](int, const PortSettings&) { return EIO; });
    ASSERT_TRUE(std::holds_alternative<Failure>(refused));
    EXPECT_EQ(std::get<Failure>(refused).text, "Input/output error");
    EXPECT_EQ(open_descriptors(), before);
    int exclusive = 1;
    ASSERT_EQ(::ioctl(slave_, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    EXPECT_EQ(::flock(slave_, LOCK_EX | LOCK_NB), 0);
    ::flock(slave_, LOCK_UN);
}

TEST_F(PtyTest, MoveAssignmentReleasesThePortItReplaces)
{
    int other_master = -1, other_slave = -1;
    ASSERT_EQ(::openpty(&other_master, &other_slave, nullptr, nullptr, nullptr), 0);
    char other_path[128]{};
    ASSERT_EQ(::ttyname_r(other_slave, other_path, sizeof other_path), 0);

    SerialPort port = open_ok(settings());
    port = open_ok(PortSettings{other_path, 9600, 0, 3, 0});
    EXPECT_TRUE(std::holds_alternative<SerialPort>(SerialPort::open(settings())));
    EXPECT_TRUE(std::holds_alternative<Failure>(SerialPort::open(PortSettings{other_path, 9600, 0, 3, 0})));

    ::close(other_slave);
    ::close(other_master);
}

TEST(SerialPortOpen, RefusalsAndFailures)
{
    struct Case {
        const char* path;
        std::uint32_t baud;
        std::uint8_t stop, data, parity;
        const char* error;
    };
    // The refusals come before the device is touched, so a missing device still gets them.
    const Case cases[] = {
        {"/dev/kelvo-missing", 115200, 1, 3, 3, "Mark/Space parity is only supported on Windows"},
        {"/dev/kelvo-missing", 115200, 0, 3, 4, "Mark/Space parity is only supported on Windows"},
        {"/dev/kelvo-missing", 115200, 1, 3, 0, "1.5 stop bits is only supported on Windows"},
        {"/dev/kelvo-missing", 115200, 3, 3, 2, "1.5 stop bits is only supported on Windows"},
        {"/dev/kelvo-missing", 115200, 0, 3, 0, "No such file or directory"},
        {"", 115200, 0, 3, 0, "No such file or directory"},
        {"/dev/null", 115200, 0, 3, 0, "Inappropriate ioctl for device"},
        {"/dev/null", 115200, 0, 4, 0, "Invalid argument"},
        {"/dev/null", 0, 0, 3, 0, "Invalid argument"},
    };
    for (const Case& c : cases) {
        const OrFailure<SerialPort> r = SerialPort::open(PortSettings{c.path, c.baud, c.stop, c.data, c.parity});
        const auto* failed = std::get_if<Failure>(&r);
        ASSERT_NE(failed, nullptr) << c.error;
        EXPECT_EQ(failed->text, c.error);
    }
}

} // namespace
} // namespace kelvo
