#pragma once
// The one thread that owns the serial port. It carries out the UI's commands, reads the
// board's output in batches of up to 64 KiB, splits it into lines and
// capture pieces, and hands the results to the line sink, the time-stamped sink, the serial
// log and the shared row buffer. It reopens a lost port every 500 ms and releases the port
// when the board announces a flash download. It never calls into the UI. With a port open it
// sleeps until the board sends, the port hangs up or a command arrives, so a silent board
// costs nothing; without one it waits for commands in 150 ms slices.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/worker/capture_set.hpp"
#include "app/worker/serial_log_file.hpp"
#include "app/worker/serial_types.hpp"
#include "core/dispatch/channel_demux.hpp"
#include "core/flash_download/download_marker.hpp"
#include "core/serial/serial_port.hpp"
#include "core/text/failure.hpp"

namespace kelvo {

class SerialWorker {
public:
    // `log_dir` holds the capture files; it is created when the worker starts.
    SerialWorker(Receiver<SerialCommand> commands, Sender<SerialEvent> events, std::shared_ptr<RowBuffer> rows,
                 std::filesystem::path log_dir = default_log_dir());

    // The thread body: returns after Shutdown (or once no command can arrive any more).
    void run();

private:
    using Clock = std::chrono::steady_clock;

    bool carry_out(SerialCommand& command); // false on Shutdown
    void try_reconnect();
    bool read_once(); // true when woken by the command channel with nothing to read
    std::size_t take_waiting(std::size_t count);
    void process_batch(std::span<const std::uint8_t> bytes);
    void send_text(const std::string& text);
    void report_not_sent(std::string_view text);
    void reset_link(); // forget partial frames, lines and capture files
    void close_captures();
    void send_capture_infos(); // the capture files' information texts, as Info events
    void event(SerialEvent e) { events_.send(std::move(e)); }
    void shut_down();

    Receiver<SerialCommand> commands_;
    int command_wake_ = -1; // readable once a command was sent; -1: read in 20 ms slices
    Sender<SerialEvent> events_;
    std::shared_ptr<RowBuffer> rows_;

    std::optional<SerialPort> port_;
    std::optional<PortSettings> target_;
    Clock::time_point next_reconnect_ = Clock::now();
    bool timestamps_ = true;
    bool close_on_download_ = false;
    DownloadMarker download_;
    Sender<SharedLines> line_sink_;
    Sender<SharedLines> timed_sink_;

    std::vector<std::uint8_t> read_buffer_;
    ChannelDemux demux_;
    DemuxOutput batch_; // kept between reads for its text blocks
    SerialLogFile log_;
    CaptureSet captures_;
};

// A worker started on its own thread. The thread is detached: shut-down waits for it with a
// bound and never blocks on a stuck worker. A handle that no spawn made stands for no thread:
// it has ended already, and nothing waits for it.
class SerialWorkerThread {
public:
    bool has_ended() const { return ended_->load(); }
    // Waits at most `limit` for the thread to end, checking every 10 ms.
    bool wait_until_ended(std::chrono::milliseconds limit) const;

private:
    friend OrFailure<SerialWorkerThread> spawn_serial_worker(Receiver<SerialCommand>, Sender<SerialEvent>,
                                                             std::shared_ptr<RowBuffer>, std::filesystem::path);
    std::shared_ptr<std::atomic<bool>> ended_ = std::make_shared<std::atomic<bool>>(true);
};

// Starts the worker on a thread named "serial-worker"; on failure the system's reason.
[[nodiscard]] OrFailure<SerialWorkerThread> spawn_serial_worker(Receiver<SerialCommand> commands,
                                                                Sender<SerialEvent> events,
                                                                std::shared_ptr<RowBuffer> rows,
                                                                std::filesystem::path log_dir = default_log_dir());

// How the controller starts its worker: spawn_serial_worker, or a stand-in of a test's.
using SpawnSerialWorker = std::function<OrFailure<SerialWorkerThread>(
    Receiver<SerialCommand>, Sender<SerialEvent>, std::shared_ptr<RowBuffer>, std::filesystem::path)>;

} // namespace kelvo
