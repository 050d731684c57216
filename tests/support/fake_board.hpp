#pragma once
// A stand-in for the board on the far end of a serial cable: a pseudo-terminal whose slave
// side is published under a stable path, so that the program opens it through its real
// serial code exactly as it opens a user's board. The stand-in collects what the program
// writes, can answer command lines, can send plain or framed output, and can be unplugged
// (hang-up, vanished device node) and plugged in again at the same path.
//
// The stand-in never keeps the slave side open itself: an exclusive open by the program must
// succeed, and a real board holds no file descriptor on the host either.

#include "tests/support/frame_encoding.hpp"
#include "tests/support/temp_dir.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kelvo {

class FakeBoard {
public:
    using Clock = std::chrono::steady_clock;
    // Sees every complete line the program writes (without its CR LF); a returned text is sent
    // back as one line (CR LF appended). Runs on the stand-in's reader thread.
    using Responder = std::function<std::optional<std::string>(const std::string& line)>;
    // Decides over everything received so far; runs under the stand-in's lock, so it must not
    // call back into the stand-in.
    using ReceivedPredicate = std::function<bool(std::string_view received)>;

    static constexpr std::chrono::milliseconds default_timeout{5000};

    // Creates the pseudo-terminal and publishes <private temp dir>/<link_name> pointing at its
    // slave device. Throws std::system_error when the system refuses.
    explicit FakeBoard(std::string_view link_name = "ttyFAKE0");
    ~FakeBoard();

    FakeBoard(const FakeBoard&) = delete;
    FakeBoard& operator=(const FakeBoard&) = delete;
    FakeBoard(FakeBoard&&) = delete;
    FakeBoard& operator=(FakeBoard&&) = delete;

    // The stable path to hand to the program (a symbolic link).
    const std::filesystem::path& path() const { return link_; }
    // The slave device the link currently points at ("/dev/pts/N"); empty while hung up.
    std::string device_path() const;

    // Everything the program wrote since construction or the last clear_received(); bytes
    // written before and after a hang-up are kept together.
    std::string received() const;
    // The complete CR LF-terminated lines of received(), without their terminators; a trailing
    // line whose CR LF has not arrived is left out.
    std::vector<std::string> received_lines() const;
    void clear_received();

    // Wait until received() contains `expected` / satisfies `predicate`; false on time-out.
    bool wait_for_bytes(std::string_view expected, std::chrono::milliseconds timeout = default_timeout) const;
    bool wait_for_bytes(const ReceivedPredicate& predicate, std::chrono::milliseconds timeout = default_timeout) const;
    // Wait until a complete line equal to `line` has been received.
    bool wait_for_line(std::string_view line, std::chrono::milliseconds timeout = default_timeout) const;

    // Installs (or, with an empty function, removes) the responder. Replies go out as plain
    // channel-0 text when `reply_channel` is 0, framed on that channel otherwise. Lines that
    // completed before the call are not offered to it.
    void on_line(Responder responder, std::uint8_t reply_channel = 0);

    // Whether some process holds the slave side open (as seen from the master: no hang-up).
    bool peer_open() const;
    bool wait_for_peer(bool open, std::chrono::milliseconds timeout = default_timeout) const;

    // Senders. Each writes its whole stream in one piece, so concurrent senders never split a
    // frame; true when every byte was taken, false when the reader took nothing for
    // default_timeout (also while hung up). A long stream takes as long as the reader needs.
    bool send_raw(std::string_view bytes);
    // Unframed channel-0 data; a 0xFF is doubled so that it arrives as data (encode_plain).
    bool send_plain(std::string_view text);
    bool send_framed(std::uint8_t channel, std::string_view bytes);
    // `text` + CR LF: plain on channel 0, framed on any other channel.
    bool send_text_line(std::uint8_t channel, std::string_view text);

    // Writes `pattern` over and over on a thread of its own for `duration`, keeping at or below
    // `bytes_per_second` (0: as fast as the other side takes it). The future gives the number
    // of bytes written. A second flood starts once the running one has ended.
    std::future<std::uint64_t> flood(std::string pattern, std::chrono::milliseconds duration,
                                     std::uint64_t bytes_per_second = 0);
    // The same with `pieces` written in turn, each whole, the first again after the last: a
    // stream whose lines differ from one piece to the next.
    std::future<std::uint64_t> flood(std::vector<std::string> pieces, std::chrono::milliseconds duration,
                                     std::uint64_t bytes_per_second = 0);
    // Ends a running flood early and waits for its thread.
    void stop_flood();

    // Unplugs the board: closes the master, so whoever holds the slave sees a hang-up (POLLHUP,
    // EIO or end of file on read) and the old device node disappears. The link stays and now
    // dangles. Stops a running flood.
    void hang_up();
    // Removes the link, as a device node disappears when the board is unplugged.
    void vanish();
    // Plugs the board in again: after hang_up() a new pseudo-terminal is created; then the link
    // is (re)pointed at the current slave device in one atomic rename.
    void come_back();

private:
    void open_terminal();
    void close_terminal();
    void publish_link();
    void start_reader(int master);
    void stop_reader();
    void read_loop(int master);
    bool drain(int master, std::vector<char>& buffer);
    void deliver(const char* data, std::size_t size);
    void set_peer_open(bool open);
    // Writes what the slave takes of `bytes` before `deadline`, in one piece; with `patience`,
    // each write that gets bytes through moves the deadline to `patience` from then.
    std::size_t write_to_master(std::string_view bytes, Clock::time_point deadline,
                                std::optional<std::chrono::milliseconds> patience = std::nullopt);
    std::uint64_t run_flood(const std::vector<std::string>& pieces, std::chrono::milliseconds duration,
                            std::uint64_t bytes_per_second);

    TempDir dir_; // declared first: removed last, after every thread has stopped
    std::filesystem::path link_;
    int wake_fd_ = -1; // eventfd that ends the reader's poll

    mutable std::mutex port_mutex_; // serialises writes and guards the fields below
    int master_ = -1;
    std::string slave_path_;
    std::atomic<bool> interrupt_writes_{false}; // set while tearing down: writes give up

    std::thread reader_;

    mutable std::mutex state_mutex_;
    mutable std::condition_variable state_changed_;
    std::string received_;
    std::size_t line_start_ = 0; // start of the line not yet offered to the responder
    std::size_t scanned_ = 0;    // bytes of received_ already searched for CR LF
    bool peer_open_ = false;
    Responder responder_;
    std::uint8_t reply_channel_ = 0;

    std::mutex flood_mutex_;
    std::condition_variable flood_wake_;
    bool flood_stop_ = false;
    std::thread flood_thread_;
};

} // namespace kelvo
