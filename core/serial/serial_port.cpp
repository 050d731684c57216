#include "core/serial/serial_port.hpp"

#include "core/serial/line_settings.hpp"
#include "core/serial/port_speed.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace kelvo {
namespace {

using Clock = std::chrono::steady_clock;

// A hung-up tty (USB adapter unplugged, pseudo-terminal master closed) reads as end of
// file and polls as POLLHUP; errno says nothing, so it gets a text of its own.
constexpr const char* hangup_text = "Device disconnected";

std::string errno_text(int err) { return std::generic_category().message(err); }

std::string only_on_windows(const char* what) { return std::string(what) + " is only supported on Windows"; }

ReadResult read_error(std::string text) { return ReadResult{ReadStatus::Error, 0, std::move(text)}; }

// The frame and raw mode first; then the speed through termios2, which glibc's termios
// cannot express.
int configure_line(int fd, const PortSettings& settings)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return errno;
    apply_line_settings(tio, settings);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        return errno;
    return set_port_speed(fd, settings.baud);
}

} // namespace

OrFailure<SerialPort> SerialPort::open(const PortSettings& settings) { return open(settings, configure_line); }

OrFailure<SerialPort> SerialPort::open(const PortSettings& settings, LineSetup setup)
{
    if (settings.parity_index >= 3)
        return Failure{only_on_windows("Mark/Space parity")};
    if (settings.stop_bits_index != 0 && settings.stop_bits_index != 2)
        return Failure{only_on_windows("1.5 stop bits")};
    // The sender passes neither, but a zero speed would mean "hang up" to the driver.
    if (settings.data_bits_index > 3 || settings.baud == 0)
        return Failure{errno_text(EINVAL)};

    const int fd = ::open(settings.port_name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failure{errno_text(errno)};

    // Exclusivity before anything changes the line: a second opener must not reconfigure a
    // port that is in use. TIOCEXCL keeps other processes out but not root, so the flock is
    // what refuses a second open by this program in every case, and a port that another
    // program holds with TIOCEXCL alone is refused here by asking the tty. Until both hold, a
    // failure only closes the descriptor: TIOCNXCL here would lift the first owner's TIOCEXCL.
    int held_exclusively = 0;
    if (::ioctl(fd, TIOCGEXCL, &held_exclusively) != 0 || held_exclusively != 0) {
        const int err = held_exclusively != 0 ? EBUSY : errno;
        ::close(fd);
        return Failure{errno_text(err)};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return Failure{errno_text(err)};
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        const int err = errno;
        ::close(fd);
        return Failure{errno_text(err)};
    }

    // From here the port owns the descriptor: a failure releases both claims and closes it.
    SerialPort port(fd);
    if (const int err = setup(fd, settings); err != 0)
        return Failure{errno_text(err)};
    return port;
}

SerialPort::SerialPort(SerialPort&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SerialPort::~SerialPort() { close(); }

void SerialPort::close() noexcept
{
    if (fd_ < 0)
        return;
    // Both fail harmlessly on a hung-up tty; the close releases what is left.
    ::flock(fd_, LOCK_UN);
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

ReadResult SerialPort::read(std::span<std::uint8_t> buf, int timeout_ms)
{
    return wait_and_read(buf, std::max(timeout_ms, 0), -1);
}

ReadResult SerialPort::read_or_wake(std::span<std::uint8_t> buf, int wake_fd)
{
    return wait_and_read(buf, -1, wake_fd);
}

ReadResult SerialPort::read_waiting(std::span<std::uint8_t> buf)
{
    if (fd_ < 0)
        return read_error(errno_text(EBADF));
    // A zero-length read returns 0, which would look like a hang-up.
    if (buf.empty())
        return read_error(errno_text(EINVAL));
    if (const ssize_t n = ::read(fd_, buf.data(), buf.size()); n > 0)
        return ReadResult{ReadStatus::Data, static_cast<std::size_t>(n), {}};
    else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        return read_error(errno_text(errno));
    // An end of input is left to the waiting reads, which tell a hang-up from a pause.
    return ReadResult{};
}

ReadResult SerialPort::wait_and_read(std::span<std::uint8_t> buf, int timeout_ms, int wake_fd)
{
    // While the board keeps sending, its bytes are already waiting: take them without asking
    // poll first, one system call a read instead of two. An error is told at once; nothing
    // read (nothing waiting yet, an interrupted read, or an end that poll will call a hang-up)
    // takes the waiting path below.
    if (ReadResult r = read_waiting(buf); r.status != ReadStatus::TimedOut)
        return r;

    // A negative descriptor is skipped by poll.
    pollfd pfds[2] = {{fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    const int ready = ::poll(pfds, 2, timeout_ms);
    if (ready < 0)
        return errno == EINTR ? ReadResult{} : read_error(errno_text(errno));
    const pollfd& pfd = pfds[0];
    if (ready == 0 || pfd.revents == 0)
        return ReadResult{};
    if ((pfd.revents & POLLNVAL) != 0)
        return read_error(errno_text(EBADF));

    // Read on a hang-up as well: bytes that arrived before it are still delivered, and the
    // read after them reports the loss. Never report a hang-up as a time-out: the caller
    // would poll a dead descriptor again at once, forever.
    const ssize_t n = ::read(fd_, buf.data(), buf.size());
    if (n > 0)
        return ReadResult{ReadStatus::Data, static_cast<std::size_t>(n), {}};
    if (n == 0)
        return read_error(hangup_text);
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        return read_error(errno_text(errno));
    if ((pfd.revents & POLLHUP) != 0)
        return read_error(hangup_text);
    if ((pfd.revents & POLLERR) != 0)
        return read_error(errno_text(EIO));
    return ReadResult{};
}

std::optional<Failure> SerialPort::write_all(std::span<const std::uint8_t> bytes, std::chrono::milliseconds stall_limit)
{
    if (fd_ < 0)
        return failure(errno_text(EBADF));

    std::size_t done = 0;
    auto deadline = Clock::now() + stall_limit;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            // The limit counts from the last progress: a long send to a slow line is no stall.
            deadline = Clock::now() + stall_limit;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return failure(errno_text(errno));

        // The driver's buffer is full: wait for room, but not past the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return failure("Write timed out");
        pollfd pfd{fd_, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            return failure(errno_text(errno));
        if (ready > 0) {
            if ((pfd.revents & POLLNVAL) != 0)
                return failure(errno_text(EBADF));
            if ((pfd.revents & POLLHUP) != 0)
                return failure(hangup_text);
            if ((pfd.revents & POLLERR) != 0)
                return failure(errno_text(EIO));
        }
    }
    return std::nullopt;
}

} // namespace kelvo
