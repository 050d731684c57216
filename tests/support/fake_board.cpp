#include "tests/support/fake_board.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace kelvo {

namespace {

constexpr std::size_t read_chunk = 65536;
// Reads taken in one go before the reader looks at its wake-up descriptor again, so a program
// that writes without pause cannot keep the stand-in from stopping.
constexpr int reads_per_turn = 16;
// With nobody on the slave side the master reports a hang-up at once; this is how often the
// reader looks again for a program that has opened the port.
constexpr int no_peer_poll_ms = 5;
constexpr int peer_poll_ms = 200;
constexpr int write_wait_ms = 10;

[[noreturn]] void throw_errno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

} // namespace

FakeBoard::FakeBoard(std::string_view link_name) : dir_("kelvo-board-"), link_(dir_.file(link_name))
{
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd_ < 0) {
        throw_errno("eventfd");
    }
    try {
        open_terminal();
        publish_link();
    } catch (...) {
        close_terminal();
        ::close(wake_fd_);
        throw;
    }
}

FakeBoard::~FakeBoard()
{
    close_terminal();
    ::close(wake_fd_);
}

std::string FakeBoard::device_path() const
{
    const std::lock_guard lock(port_mutex_);
    return slave_path_;
}

// --- the pseudo-terminal and its link ---------------------------------------------------

void FakeBoard::open_terminal()
{
    // Raw from the start: the slave's termios would otherwise echo what the stand-in sends
    // back into received() and rewrite CR and LF until the program sets its own mode.
    termios raw{};
    ::cfmakeraw(&raw);
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
        throw_errno("openpty");
    }
    std::array<char, 128> name{};
    const int name_error = ::ptsname_r(master, name.data(), name.size());
    // The slave descriptor is not kept: the program must be the only one to hold the device,
    // as with a real board. The master then reports a hang-up until someone opens the slave.
    ::close(slave);
    if (name_error != 0) {
        ::close(master);
        errno = name_error;
        throw_errno("ptsname_r");
    }
    const int flags = ::fcntl(master, F_GETFL);
    if (flags < 0 || ::fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0 || ::fcntl(master, F_SETFD, FD_CLOEXEC) != 0) {
        const int error = errno;
        ::close(master);
        errno = error;
        throw_errno("fcntl on the pseudo-terminal master");
    }
    {
        const std::lock_guard lock(port_mutex_);
        master_ = master;
        slave_path_ = name.data();
    }
    start_reader(master);
}

void FakeBoard::close_terminal()
{
    // Everything that touches the master stops first, so the descriptor is never closed under
    // a thread that still polls or writes it.
    interrupt_writes_ = true;
    stop_flood();
    stop_reader();
    {
        const std::lock_guard lock(port_mutex_);
        if (master_ >= 0) {
            ::close(master_);
        }
        master_ = -1;
        slave_path_.clear();
    }
    interrupt_writes_ = false;
    set_peer_open(false);
}

void FakeBoard::publish_link()
{
    const std::string target = device_path();
    // A new link renamed over the old one: whoever opens the path sees either the old or the
    // new board, never a missing file.
    std::filesystem::path fresh = link_;
    fresh += ".new";
    ::unlink(fresh.c_str());
    if (::symlink(target.c_str(), fresh.c_str()) != 0) {
        throw_errno("symlink");
    }
    if (::rename(fresh.c_str(), link_.c_str()) != 0) {
        const int error = errno;
        ::unlink(fresh.c_str());
        errno = error;
        throw_errno("rename");
    }
}

void FakeBoard::hang_up() { close_terminal(); }

void FakeBoard::vanish()
{
    if (::unlink(link_.c_str()) != 0 && errno != ENOENT) {
        throw_errno("unlink");
    }
}

void FakeBoard::come_back()
{
    bool closed = false;
    {
        const std::lock_guard lock(port_mutex_);
        closed = master_ < 0;
    }
    if (closed) {
        open_terminal();
    }
    publish_link();
}

// --- reading what the program writes ----------------------------------------------------

// The threads carry names so that a benchmark can tell the stand-in's CPU time from the
// program's.
void FakeBoard::start_reader(int master)
{
    reader_ = std::thread([this, master] {
        pthread_setname_np(pthread_self(), "board-reader");
        read_loop(master);
    });
}

void FakeBoard::stop_reader()
{
    if (!reader_.joinable()) {
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_fd_, &one, sizeof one);
    reader_.join();
    std::uint64_t count = 0;
    [[maybe_unused]] const auto drained = ::read(wake_fd_, &count, sizeof count);
}

void FakeBoard::read_loop(int master)
{
    std::vector<char> buffer(read_chunk);
    bool peer = false;
    for (;;) {
        std::array<pollfd, 2> fds{pollfd{wake_fd_, POLLIN, 0}, pollfd{master, POLLIN, 0}};
        if (!peer) {
            // Without a peer, polling the master would return at once with POLLHUP: wait on
            // the wake-up descriptor alone for a moment, then look at the master again.
            const int woken = ::poll(fds.data(), 1, no_peer_poll_ms);
            if (woken > 0) {
                return;
            }
        }
        const int ready = ::poll(fds.data(), fds.size(), peer ? peer_poll_ms : 0);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[0].revents != 0 || (fds[1].revents & POLLNVAL) != 0) {
            return;
        }
        const short events = fds[1].revents;
        bool now_peer = (events & POLLHUP) == 0;
        // Data the program wrote just before it closed the port is still read: a hang-up is
        // only taken as "no peer" once the master has nothing more to give.
        if ((events & (POLLIN | POLLHUP | POLLERR)) != 0 && !drain(master, buffer)) {
            now_peer = false;
        }
        if (now_peer != peer) {
            peer = now_peer;
            set_peer_open(peer);
        }
    }
}

// Reads what is there; false when the master says nobody holds the slave (EIO or end of file).
bool FakeBoard::drain(int master, std::vector<char>& buffer)
{
    for (int turn = 0; turn < reads_per_turn; ++turn) {
        const ssize_t got = ::read(master, buffer.data(), buffer.size());
        if (got > 0) {
            deliver(buffer.data(), static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        return false; // EIO: the slave side is closed; nothing else is expected here
    }
    return true;
}

void FakeBoard::deliver(const char* data, std::size_t size)
{
    std::vector<std::string> lines;
    Responder responder;
    std::uint8_t reply_channel = 0;
    {
        const std::lock_guard lock(state_mutex_);
        received_.append(data, size);
        // Resume one byte early: a CR at the end of the last batch may pair with this LF.
        std::size_t from = std::max(line_start_, scanned_ > 0 ? scanned_ - 1 : 0);
        for (;;) {
            const std::size_t end = received_.find("\r\n", from);
            if (end == std::string::npos) {
                break;
            }
            lines.push_back(received_.substr(line_start_, end - line_start_));
            line_start_ = end + 2;
            from = line_start_;
        }
        scanned_ = received_.size();
        if (!lines.empty() && responder_) {
            responder = responder_;
            reply_channel = reply_channel_;
        }
    }
    state_changed_.notify_all();
    // The responder runs without the lock, so it may send, wait or install another responder.
    if (responder) {
        for (const std::string& line : lines) {
            if (const std::optional<std::string> reply = responder(line)) {
                send_text_line(reply_channel, *reply);
            }
        }
    }
}

void FakeBoard::set_peer_open(bool open)
{
    {
        const std::lock_guard lock(state_mutex_);
        peer_open_ = open;
    }
    state_changed_.notify_all();
}

std::string FakeBoard::received() const
{
    const std::lock_guard lock(state_mutex_);
    return received_;
}

std::vector<std::string> FakeBoard::received_lines() const
{
    const std::lock_guard lock(state_mutex_);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = received_.find("\r\n"); end != std::string::npos; end = received_.find("\r\n", start)) {
        lines.push_back(received_.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void FakeBoard::clear_received()
{
    const std::lock_guard lock(state_mutex_);
    received_.clear();
    line_start_ = 0;
    scanned_ = 0;
}

bool FakeBoard::wait_for_bytes(std::string_view expected, std::chrono::milliseconds timeout) const
{
    return wait_for_bytes(
        [expected](std::string_view received) { return received.find(expected) != std::string_view::npos; }, timeout);
}

bool FakeBoard::wait_for_bytes(const ReceivedPredicate& predicate, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_mutex_);
    return state_changed_.wait_for(lock, timeout, [&] { return predicate(received_); });
}

bool FakeBoard::wait_for_line(std::string_view line, std::chrono::milliseconds timeout) const
{
    return wait_for_bytes(
        [line](std::string_view received) {
            std::size_t start = 0;
            for (std::size_t end = received.find("\r\n"); end != std::string_view::npos;
                 end = received.find("\r\n", start)) {
                if (received.substr(start, end - start) == line) {
                    return true;
                }
                start = end + 2;
            }
            return false;
        },
        timeout);
}

void FakeBoard::on_line(Responder responder, std::uint8_t reply_channel)
{
    const std::lock_guard lock(state_mutex_);
    responder_ = std::move(responder);
    reply_channel_ = reply_channel;
}

bool FakeBoard::peer_open() const
{
    const std::lock_guard lock(state_mutex_);
    return peer_open_;
}

bool FakeBoard::wait_for_peer(bool open, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_mutex_);
    return state_changed_.wait_for(lock, timeout, [&] { return peer_open_ == open; });
}

// --- writing to the program -------------------------------------------------------------

std::size_t FakeBoard::write_to_master(std::string_view bytes, Clock::time_point deadline,
                                       std::optional<std::chrono::milliseconds> patience)
{
    const std::lock_guard lock(port_mutex_);
    std::size_t done = 0;
    while (master_ >= 0 && done < bytes.size() && !interrupt_writes_) {
        const ssize_t put = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            if (patience) {
                deadline = Clock::now() + *patience;
            }
            continue;
        }
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            break;
        }
        // The slave's input queue is full (nobody reads it, or not fast enough): wait for room.
        if (Clock::now() >= deadline) {
            break;
        }
        pollfd room{master_, POLLOUT, 0};
        const int ready = ::poll(&room, 1, write_wait_ms);
        if (ready > 0 && (room.revents & POLLOUT) == 0) {
            // A master without peer reports POLLHUP at once; do not spin on it.
            ::poll(nullptr, 0, write_wait_ms);
        }
    }
    return done;
}

bool FakeBoard::send_raw(std::string_view bytes)
{
    return write_to_master(bytes, Clock::now() + default_timeout, default_timeout) == bytes.size();
}

bool FakeBoard::send_plain(std::string_view text) { return send_raw(encode_plain(text)); }

bool FakeBoard::send_framed(std::uint8_t channel, std::string_view bytes)
{
    return send_raw(encode_frames(channel, bytes));
}

bool FakeBoard::send_text_line(std::uint8_t channel, std::string_view text)
{
    std::string line(text);
    line += "\r\n";
    return channel == 0 ? send_plain(line) : send_framed(channel, line);
}

// --- flood ------------------------------------------------------------------------------

std::future<std::uint64_t> FakeBoard::flood(std::string pattern, std::chrono::milliseconds duration,
                                            std::uint64_t bytes_per_second)
{
    std::vector<std::string> pieces;
    if (!pattern.empty()) {
        pieces.push_back(std::move(pattern));
    }
    return flood(std::move(pieces), duration, bytes_per_second);
}

std::future<std::uint64_t> FakeBoard::flood(std::vector<std::string> pieces, std::chrono::milliseconds duration,
                                            std::uint64_t bytes_per_second)
{
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    if (flood_thread_.joinable()) {
        flood_thread_.join();
    }
    {
        const std::lock_guard lock(flood_mutex_);
        flood_stop_ = false;
    }
    std::promise<std::uint64_t> done;
    std::future<std::uint64_t> result = done.get_future();
    flood_thread_ =
        std::thread([this, pieces = std::move(pieces), duration, bytes_per_second, done = std::move(done)]() mutable {
            pthread_setname_np(pthread_self(), "board-flood");
            done.set_value(run_flood(pieces, duration, bytes_per_second));
        });
    return result;
}

void FakeBoard::stop_flood()
{
    {
        const std::lock_guard lock(flood_mutex_);
        flood_stop_ = true;
    }
    flood_wake_.notify_all();
    if (flood_thread_.joinable()) {
        flood_thread_.join();
    }
}

std::uint64_t FakeBoard::run_flood(const std::vector<std::string>& pieces, std::chrono::milliseconds duration,
                                   std::uint64_t bytes_per_second)
{
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + duration;
    std::uint64_t written = 0;
    std::size_t next = 0;
    while (!pieces.empty()) {
        const std::string& pattern = pieces[next];
        Clock::time_point due = start;
        if (bytes_per_second != 0) {
            // The moment from which one more copy keeps the total within the rate.
            const std::chrono::duration<double> offset(static_cast<double>(written + pattern.size()) /
                                                       static_cast<double>(bytes_per_second));
            due = start + std::chrono::duration_cast<Clock::duration>(offset);
        }
        {
            std::unique_lock lock(flood_mutex_);
            if (flood_wake_.wait_until(lock, std::min(due, end), [this] { return flood_stop_; })) {
                break;
            }
        }
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            break;
        }
        if (now < due) {
            continue;
        }
        const std::size_t put = write_to_master(pattern, end);
        written += put;
        if (put < pattern.size()) {
            break; // the duration ran out while waiting for room, or the board hung up
        }
        next = (next + 1) % pieces.size();
    }
    return written;
}

} // namespace kelvo
