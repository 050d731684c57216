#include "app/worker/serial_worker.hpp"

#include <pthread.h>

#include <system_error>
#include <thread>

#include "core/dispatch/send_echo.hpp"
#include "core/files/local_time.hpp"
#include "core/text/utf8_bytes.hpp"

namespace kelvo {
namespace {

constexpr std::size_t read_size = 65536;
constexpr int read_timeout_ms = 20;
// A read this large means the board is sending faster than the worker reads: more is most
// likely waiting already.
constexpr std::size_t busy_read = 1024;
// The least room worth a further read into the same batch.
constexpr std::size_t least_room = 4096;
constexpr auto idle_wait = std::chrono::milliseconds(150);
constexpr auto reconnect_interval = std::chrono::milliseconds(500);
constexpr std::size_t not_sent_chars = 40;

std::string connected_text(const char* what, const PortSettings& s)
{
    return std::string(what) + " " + s.port_name + " @ " + std::to_string(s.baud);
}

// The first `n` Unicode scalar values of UTF-8 text (an invalid byte counts as one).
std::string_view first_chars(std::string_view text, std::size_t n)
{
    std::size_t i = 0;
    for (std::size_t count = 0; i < text.size() && count < n; ++count) {
        ++i;
        while (i < text.size() && is_utf8_continuation(text[i]))
            ++i;
    }
    return text.substr(0, i);
}

} // namespace

SerialWorker::SerialWorker(Receiver<SerialCommand> commands, Sender<SerialEvent> events,
                           std::shared_ptr<RowBuffer> rows, std::filesystem::path log_dir)
    : commands_(std::move(commands)),
      events_(std::move(events)),
      rows_(std::move(rows)),
      read_buffer_(read_size),
      captures_(std::move(log_dir))
{
}

void SerialWorker::run()
{
    // A failure shows later, when a file cannot be created there.
    std::error_code ignored;
    std::filesystem::create_directories(captures_.directory(), ignored);
    command_wake_ = commands_.wake_handle();

    for (;;) {
        if (port_) {
            if (auto command = commands_.try_receive()) {
                if (!carry_out(*command))
                    return shut_down();
                continue;
            }
        } else {
            if (auto command = commands_.receive_for(idle_wait)) {
                if (!carry_out(*command))
                    return shut_down();
                continue;
            }
            // Every sender gone without a Shutdown: nobody can ask for anything any more.
            if (commands_.senders_gone())
                return shut_down();
            try_reconnect();
            if (!port_)
                continue;
        }
        if (read_once() && commands_.senders_gone())
            return shut_down();
    }
}

void SerialWorker::try_reconnect()
{
    if (!target_ || Clock::now() < next_reconnect_)
        return;
    next_reconnect_ = Clock::now() + reconnect_interval;
    OrFailure<SerialPort> opened = SerialPort::open(*target_);
    if (std::holds_alternative<Failure>(opened))
        return; // still gone; the next attempt follows in 500 ms
    port_ = std::get<SerialPort>(std::move(opened));
    demux_.reset_dispatcher();
    // Sent together, so that no tick sees the flag cleared under the old status.
    std::vector<SerialEvent> back{event::Reconnecting{false},
                                  event::Status{connected_text("Reconnected", *target_), true}};
    events_.send_all(back);
}

bool SerialWorker::read_once()
{
    // Without a wake handle a command could wait for the board for good: read in slices.
    ReadResult r = command_wake_ >= 0 ? port_->read_or_wake(read_buffer_, command_wake_)
                                      : port_->read(read_buffer_, read_timeout_ms);
    switch (r.status) {
    case ReadStatus::TimedOut:
        // Cleared before the next turn looks at the queue, so a command sent meanwhile
        // wakes the next wait instead of being missed.
        if (command_wake_ >= 0)
            commands_.clear_wake();
        return true;
    case ReadStatus::Data:
        if (r.count)
            process_batch({read_buffer_.data(), take_waiting(r.count)});
        return false;
    case ReadStatus::Error:
        port_.reset();
        reset_link();
        if (target_) {
            next_reconnect_ = Clock::now() + reconnect_interval;
            // Sent together, so that the window shows the reason in the same tick as the
            // general text instead of a tick later.
            std::vector<SerialEvent> lost{event::Reconnecting{true},
                                          event::Info{"Port lost (" + r.error + "); reconnecting..."}};
            events_.send_all(lost);
        } else {
            event(event::Status{.text = "Port error: " + r.error, .connected = false, .failure = true});
        }
        return false;
    }
    return false;
}

std::size_t SerialWorker::take_waiting(std::size_t count)
{
    // While the board floods the port, every read brings a few kilobytes and more are
    // already waiting: take them into the same batch, so that the files are written and
    // the consumers told once for all of it instead of once per few kilobytes. A failed
    // further read is left for the next read to report.
    for (std::size_t last = count; last >= busy_read && read_buffer_.size() - count >= least_room;) {
        const ReadResult r = port_->read_waiting(std::span(read_buffer_).subspan(count));
        if (r.status != ReadStatus::Data)
            break;
        last = r.count;
        count += last;
    }
    return count;
}

void SerialWorker::process_batch(std::span<const std::uint8_t> bytes)
{
    batch_.clear();
    demux_.feed(bytes, batch_);

    for (const CaptureChunk& c : batch_.chunks)
        captures_.handle_chunk(c.name, c.kind, c.bytes());
    send_capture_infos();

    if (!batch_.lines.empty()) {
        // One clock reading for the whole batch.
        const auto now = std::chrono::system_clock::now();
        const std::string stamp = timestamps_ ? time_stamp_text(to_local_time(now)) : std::string();
        const auto epoch_ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();

        bool marker_seen = false;
        if (close_on_download_)
            for (const LineView& line : batch_.lines)
                marker_seen = download_.push_line(line.text) || marker_seen;

        // One object for every consumer: the text is copied once, in one piece.
        std::size_t text_bytes = 0;
        for (const LineView& line : batch_.lines)
            text_bytes += line.text.size();
        auto read = std::make_shared<ReadLines>(static_cast<double>(epoch_ms), stamp);
        read->reserve(batch_.lines.size(), text_bytes);
        for (const LineView& line : batch_.lines)
            read->add(line.prefix, line.text, line.channel);
        const SharedLines shared = std::move(read);

        if (line_sink_ && !line_sink_.send(shared))
            line_sink_ = {};
        if (timed_sink_ && !timed_sink_.send(shared))
            timed_sink_ = {};

        for (const LineView& line : batch_.lines)
            if (auto stopped = log_.write_line(stamp, line.prefix, line.text))
                event(event::LogStopped{std::move(stopped->text)});
        rows_->push(shared);

        if (marker_seen) {
            port_.reset();
            target_.reset();
            reset_link();
            event(event::Status{"Flash Download Start: port released for download", false});
        }
    }

    if (auto stopped = log_.flush())
        event(event::LogStopped{std::move(stopped->text)});
    captures_.flush();
    send_capture_infos();
}

void SerialWorker::send_capture_infos()
{
    for (std::string& text : captures_.take_infos())
        event(event::Info{std::move(text)});
}

void SerialWorker::close_captures()
{
    captures_.close_captures();
    send_capture_infos(); // the last bytes may not have fitted
}

void SerialWorker::reset_link()
{
    demux_.reset_dispatcher();
    close_captures();
}

void SerialWorker::send_text(const std::string& text)
{
    if (!port_)
        return report_not_sent(text);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
    (void)port_->write_all(bytes); // a lost port shows at the next read
}

void SerialWorker::report_not_sent(std::string_view text)
{
    event(event::Info{"Not sent (port not open): " + std::string(first_chars(text, not_sent_chars))});
}

// False for every type, but only once a type is given: the last branch of `carry_out` names a
// command that has no branch of its own, so a command added without one does not build
// instead of being dropped at run time. (Outside the unnamed namespace: a compiler that sees
// it used only in discarded branches would call it unused there.)
template <class>
inline constexpr bool no_branch_for = false;

bool SerialWorker::carry_out(SerialCommand& command)
{
    return std::visit(
        [this](auto& c) -> bool {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, command::Open>) {
                demux_.reset_dispatcher();
                download_.clear();
                close_captures();
                // Drop the old port first: the device may be the same one, and it is opened
                // exclusively.
                port_.reset();
                OrFailure<SerialPort> opened = SerialPort::open(c.settings);
                if (const auto* failed = std::get_if<Failure>(&opened)) {
                    event(event::Status{.text = "Open failed: " + failed->text, .connected = false, .failure = true});
                } else {
                    port_ = std::get<SerialPort>(std::move(opened));
                    target_ = c.settings;
                    event(event::Status{connected_text("Connected", c.settings), true});
                }
            } else if constexpr (std::is_same_v<T, command::Close>) {
                port_.reset();
                target_.reset();
                reset_link();
                event(event::Status{"Disconnected", false});
            } else if constexpr (std::is_same_v<T, command::SetChip>) {
                demux_.set_chip(c.chip < chip_count ? c.chip : 0);
            } else if constexpr (std::is_same_v<T, command::SetUtf8>) {
                demux_.set_utf8(c.on);
            } else if constexpr (std::is_same_v<T, command::SetTimestamp>) {
                timestamps_ = c.on;
            } else if constexpr (std::is_same_v<T, command::SendLine>) {
                send_text(c.text);
            } else if constexpr (std::is_same_v<T, command::SendTracked>) {
                send_text(c.text);
                if (line_sink_)
                    line_sink_.send(single_line(0, send_echo_line(c.id)));
            } else if constexpr (std::is_same_v<T, command::SendRaw>) {
                if (port_)
                    (void)port_->write_all(c.bytes); // as a line's: a lost port shows at the next read
                else
                    report_not_sent("control byte");
            } else if constexpr (std::is_same_v<T, command::SetCloseOnDownload>) {
                close_on_download_ = c.on;
                download_.clear();
            } else if constexpr (std::is_same_v<T, command::SetLineSink>) {
                line_sink_ = std::move(c.sink);
            } else if constexpr (std::is_same_v<T, command::SetTimedSink>) {
                timed_sink_ = std::move(c.sink);
            } else if constexpr (std::is_same_v<T, command::BeginLog>) {
                if (auto failed = log_.begin(c.path, c.port_name, c.limit_kib))
                    event(event::LogStopped{std::move(failed->text)});
            } else if constexpr (std::is_same_v<T, command::EndLog>) {
                log_.stop();
            } else if constexpr (std::is_same_v<T, command::Shutdown>) {
                return false;
            } else {
                static_assert(no_branch_for<T>, "every SerialCommand needs its branch here");
            }
            return true;
        },
        command);
}

void SerialWorker::shut_down()
{
    log_.stop();
    captures_.close_captures();
    port_.reset();
    target_.reset();
    line_sink_ = {};
    timed_sink_ = {};
    rows_.reset();
    commands_.close();
    events_ = {};
}

bool SerialWorkerThread::wait_until_ended(std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!has_ended()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

OrFailure<SerialWorkerThread> spawn_serial_worker(Receiver<SerialCommand> commands, Sender<SerialEvent> events,
                                                  std::shared_ptr<RowBuffer> rows, std::filesystem::path log_dir)
{
    SerialWorkerThread handle;
    handle.ended_ = std::make_shared<std::atomic<bool>>(false);
    try {
        auto worker =
            std::make_unique<SerialWorker>(std::move(commands), std::move(events), std::move(rows), std::move(log_dir));
        std::thread thread([worker = std::move(worker), ended = handle.ended_]() mutable {
            pthread_setname_np(pthread_self(), "serial-worker");
            worker->run();
            worker.reset();
            ended->store(true);
        });
        thread.detach();
    } catch (const std::system_error& e) {
        return Failure{e.what()};
    }
    return handle;
}

} // namespace kelvo
