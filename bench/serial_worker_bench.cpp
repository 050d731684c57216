// End-to-end throughput of the serial worker: the board stand-in writes a mixed board stream
// into a pseudo-terminal, the worker reads, splits, logs and queues it on its own thread, and a
// consumer drains the line sink and the row buffer every 33 ms as the window's poll does.
//
//   Flood: as fast as the pseudo-terminal takes it for 10 s, with the serial log open; the log
//          must then hold exactly the lines of the bytes written.
//   Paced: 600 KB/s (the line rate at 6 Mbaud) for 10 s, in pieces of about 1 ms each, as a
//          fast USB adapter hands them over, and of about 20 ms each (the read time-out); the
//          worker should need a few percent of a core.
//
// A bare reader over the same port, without the worker, first gives the pseudo-terminal's own
// ceiling, so that a low flood figure can be told apart from a slow worker.
//
// Run by hand (~35 s). Throughput is in MB (10^6 bytes) of the stream as written on the line.
// The exit status is 1 when a line went missing or the log differs from what was sent.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "app/worker/serial_worker.hpp"
#include "core/serial/serial_port.hpp"
#include "bench/thread_cpu.hpp"
#include "tests/support/fake_board.hpp"
#include "tests/support/frame_encoding.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto run_time = 10s;
constexpr auto bare_read_time = 3s;
constexpr auto ui_poll = 33ms;
// How long the worker may take to finish the backlog once the stand-in has stopped writing.
constexpr auto settle_limit = 20s;
constexpr std::uint64_t line_rate = 600000; // 6 Mbaud, 10 bits per byte
constexpr std::size_t flood_pattern_size = 1U << 20;
constexpr std::uint32_t baud = 1500000; // a pseudo-terminal ignores it

// --- the stream ---------------------------------------------------------------------------

// FNV-1a, 64 bits: a stable hash to compare the log with the stream it came from.
struct Fnv1a {
    std::uint64_t value = 14695981039346656037ULL;
    void add(std::string_view bytes)
    {
        for (const char c : bytes) {
            value ^= static_cast<unsigned char>(c);
            value *= 1099511628211ULL;
        }
    }
};

struct PatternLine {
    std::string text;       // as the log and the line sink carry it: prefix + cleaned text
    std::size_t end_offset; // the line is out once the pattern's first end_offset bytes are
};

// One copy of the board stream that the stand-in repeats. Every line, capture frame and record
// that starts in it also ends in it, so copies can follow each other without a seam, and the
// lines of any prefix of the repeated stream are known without decoding it.
struct Pattern {
    std::string bytes;
    std::vector<PatternLine> lines; // in stream order (by end_offset)
};

class PatternBuilder {
public:
    explicit PatternBuilder(std::uint32_t seed) : rng_(seed) {}

    Pattern build(std::size_t target_size)
    {
        while (pattern_.bytes.size() < target_size)
            step(/*finishing=*/false);
        while (busy())
            step(/*finishing=*/true);
        std::stable_sort(pattern_.lines.begin(), pattern_.lines.end(),
                         [](const PatternLine& a, const PatternLine& b) { return a.end_offset < b.end_offset; });
        return std::move(pattern_);
    }

private:
    struct Source {
        std::uint8_t channel;
        std::string pending; // bytes of the current line, record or capture frame not yet sent
        std::string log_text;
    };

    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }

    // A board line with a sequence number per channel; one in six carries colour codes that
    // the log must not keep. Returns the raw text (without CR LF) and what the log shows.
    std::pair<std::string, std::string> make_line(std::string_view prefix, std::uint32_t& seq)
    {
        static constexpr std::string_view words =
            "wifi: rssi=-42 snr=31 rate=MCS7 tx_ok=123456 rx_ok=654321 phy_err=3 beacon lost, scan done "
            "ch=36 bw=80 agc=0x1f3 tsf=0x0009ab12 ";
        char head[32];
        std::snprintf(head, sizeof head, "seq=%07u ", static_cast<unsigned>(seq++));
        std::string body = std::string(head) + std::string(words.substr(0, static_cast<std::size_t>(20 + pick(90))));
        std::string raw = body;
        if (pick(6) == 0)
            raw = "\x1B[32m" + body + "\x1B[0m";
        return {raw, std::string(prefix) + body};
    }

    bool busy() const
    {
        return std::any_of(text_.begin(), text_.end(), [](const Source& s) { return !s.pending.empty(); }) ||
               !bt_.pending.empty() || !record_.pending.empty();
    }

    void frame(Source& s)
    {
        const std::size_t n = std::min<std::size_t>(frame_max_payload, s.pending.size());
        pattern_.bytes += encode_frames(s.channel, std::string_view(s.pending).substr(0, n));
        s.pending.erase(0, n);
    }

    std::string random_bytes(std::size_t n)
    {
        std::string out(n, '\0');
        for (char& c : out)
            c = static_cast<char>(rng_());
        return out;
    }

    void step(bool finishing)
    {
        const int p = pick(100);
        if (p < 60) { // a frame of one of the three text channels
            Source& s = text_[static_cast<std::size_t>(p % 3)];
            if (s.pending.empty()) {
                if (finishing)
                    return;
                auto [raw, log] = make_line(prefixes_[static_cast<std::size_t>(p % 3)], seq_[p % 3 + 1]);
                s.pending = raw + "\r\n";
                s.log_text = std::move(log);
            }
            frame(s);
            if (s.pending.empty())
                pattern_.lines.push_back({std::move(s.log_text), pattern_.bytes.size()});
        } else if (p < 72) { // a whole plain console line between frames
            if (finishing)
                return;
            auto [raw, log] = make_line("", seq_[0]);
            pattern_.bytes += raw + "\r\n";
            pattern_.lines.push_back({std::move(log), pattern_.bytes.size()});
        } else if (p < 86) { // a BT frame: "~", its length, the rest
            if (bt_.pending.empty()) {
                if (finishing)
                    return;
                const auto length = static_cast<std::size_t>(8 + pick(53));
                bt_.pending = "~" + std::string(1, static_cast<char>(length)) + random_bytes(length - 2);
            }
            frame(bt_);
        } else { // a firmware record: A5 A5, header, [word count, payload]
            if (record_.pending.empty()) {
                if (finishing)
                    return;
                const bool payload = pick(4) != 0;
                std::string r = "\xA5\xA5";
                r += static_cast<char>((rng_() & 0xF7U) | (payload ? 0x08U : 0U));
                r += random_bytes(8);
                if (payload) {
                    const auto words = static_cast<std::size_t>(1 + pick(16));
                    r += static_cast<char>(words);
                    r += random_bytes(4 * words);
                }
                record_.pending = std::move(r);
            }
            frame(record_);
        }
    }

    std::mt19937 rng_;
    Pattern pattern_;
    std::array<Source, 3> text_{Source{1, {}, {}}, Source{2, {}, {}}, Source{4, {}, {}}};
    std::array<std::string_view, 3> prefixes_{"[Core0] ", "[Core1] ", "[Core2] "};
    std::array<std::uint32_t, 5> seq_{}; // channel 0, 1, 2, 4 (index 3 unused)
    Source bt_{3, {}, {}};
    Source record_{5, {}, {}};
};

// The lines that the repeated pattern gives, in order. Which line comes at which place is
// known from the start; how many there are only once the stand-in has said how many bytes it
// wrote.
class ExpectedLines {
public:
    explicit ExpectedLines(const Pattern& pattern) : pattern_(pattern) {}

    void set_written(std::uint64_t written)
    {
        const std::uint64_t copies = written / pattern_.bytes.size();
        const std::uint64_t rest = written % pattern_.bytes.size();
        std::uint64_t tail = 0;
        while (tail < pattern_.lines.size() && pattern_.lines[tail].end_offset <= rest)
            ++tail;
        count_ = copies * pattern_.lines.size() + tail;
    }
    std::uint64_t count() const { return count_; }
    const std::string& at(std::uint64_t i) const { return pattern_.lines[i % pattern_.lines.size()].text; }
    std::uint64_t per_copy() const { return pattern_.lines.size(); }

private:
    const Pattern& pattern_;
    std::atomic<std::uint64_t> count_{0};
};

// Walks received lines along the expected ones: a line that matches further on means the
// ones in between are missing; one that matches nowhere near is foreign (corrupt or extra).
class LineChecker {
public:
    explicit LineChecker(const ExpectedLines& expected) : expected_(expected) {}

    void take(std::string_view line)
    {
        ++received_;
        const std::uint64_t window = next_ + 2 * expected_.per_copy() + 16;
        for (std::uint64_t k = next_; k < window; ++k) {
            if (expected_.at(k) == line) {
                missing_ += k - next_;
                next_ = k + 1;
                return;
            }
        }
        ++foreign_;
    }
    // Only meaningful once the expected count is known.
    std::uint64_t received() const { return received_; }
    std::uint64_t missing() const { return missing_ + (expected_.count() > next_ ? expected_.count() - next_ : 0); }
    // Lines past the expected end count as foreign too.
    std::uint64_t foreign() const { return foreign_ + (next_ > expected_.count() ? next_ - expected_.count() : 0); }

private:
    const ExpectedLines& expected_;
    std::uint64_t next_ = 0;
    std::uint64_t received_ = 0;
    std::uint64_t missing_ = 0;
    std::uint64_t foreign_ = 0;
};

// --- the worker thread's CPU time -------------------------------------------------------

std::optional<int> find_thread(std::string_view name)
{
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string text;
        if (std::getline(comm, text) && text == name)
            return std::stoi(task.path().filename().string());
    }
    return std::nullopt;
}

struct ThreadCpu {
    double user = 0;   // seconds in the program
    double system = 0; // seconds in the kernel on its behalf
    double total() const { return user + system; }
};

// utime and stime of a thread of this process.
ThreadCpu thread_cpu(int tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces; the fields after it are fixed.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return {};
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        if (space == std::string::npos)
            break;
        at = space + 1;
    }
    // fields[0] is field 3 (state); utime and stime are fields 14 and 15.
    if (fields.size() < 13)
        return {};
    const auto tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    return {std::stod(fields[11]) / tick, std::stod(fields[12]) / tick};
}

// How often a thread of this process went to sleep of its own accord: for the worker, the
// number of times it waited for the port, so about the number of read batches.
std::uint64_t thread_voluntary_switches(int tid)
{
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stoull(line.substr(line.find(':') + 1));
    return 0;
}

// Seconds a thread of this process spent runnable but waiting for a processor (schedstat's
// second field, in nanoseconds): a busy machine shows here rather than as a slow worker.
double thread_runqueue_seconds(int tid)
{
    std::ifstream schedstat("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    std::uint64_t on_cpu = 0;
    std::uint64_t waiting = 0;
    schedstat >> on_cpu >> waiting;
    return static_cast<double>(waiting) / 1e9;
}

// --- one run ------------------------------------------------------------------------------

struct RunResult {
    bool ok = false;
    std::string failure;
    std::uint64_t bytes_written = 0;
    double seconds = 0;          // from the first byte to the last line at the consumer
    double cpu_seconds = 0;      // of the worker thread over that time
    double system_seconds = 0;   // the part of it in the kernel
    std::uint64_t sleeps = 0;    // voluntary context switches
    double runqueue_seconds = 0; // runnable, but waiting for a processor
    std::uint64_t lines_expected = 0;
    std::uint64_t sink_lines = 0;
    std::uint64_t sink_missing = 0;
    std::uint64_t sink_foreign = 0;
    std::uint64_t rows_taken = 0;
    std::uint64_t rows_dropped = 0;
    std::uint64_t log_lines = 0;
    std::uint64_t log_missing = 0;
    std::uint64_t log_foreign = 0;
    bool log_exact = false;
    std::uint64_t log_hash = 0;
    std::uint64_t expected_hash = 0;
    std::uintmax_t log_bytes = 0;
    std::uint64_t events_stopped = 0;

    double mb_per_s() const { return seconds > 0 ? static_cast<double>(bytes_written) / seconds / 1e6 : 0; }
    double lines_per_s() const { return seconds > 0 ? static_cast<double>(lines_expected) / seconds : 0; }
    double cpu_percent() const { return seconds > 0 ? 100.0 * cpu_seconds / seconds : 0; }
    double sleeps_per_s() const { return seconds > 0 ? static_cast<double>(sleeps) / seconds : 0; }
    double cpu_us_per_sleep() const { return sleeps ? 1e6 * cpu_seconds / static_cast<double>(sleeps) : 0; }
};

// Drains the line sink and the row buffer every 33 ms, as the window does, checking the sink's
// lines on the way.
class Consumer {
public:
    Consumer(Receiver<SharedLines> lines, std::shared_ptr<RowBuffer> rows, const ExpectedLines& expected)
        : lines_(std::move(lines)), rows_(std::move(rows)), checker_(expected), thread_([this] { loop(); })
    {
    }
    ~Consumer() { stop(); }

    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    std::uint64_t count() const { return count_.load(); }
    Clock::time_point last_line_time() const { return Clock::time_point(Clock::duration(last_line_.load())); }

    // Valid after stop().
    const LineChecker& checker() const { return checker_; }
    std::uint64_t rows_taken() const { return rows_taken_; }
    std::uint64_t rows_dropped() const { return rows_dropped_; }

private:
    void loop()
    {
        std::vector<SharedLines> batch;
        for (;;) {
            const bool last = stop_.load();
            batch.clear();
            lines_.drain(batch);
            const RowBuffer::Taken rows = rows_->take();
            rows_taken_ += rows.rows.size();
            rows_dropped_ += rows.dropped;
            std::size_t lines = 0;
            for (const SharedLines& read : batch) {
                for (std::size_t i = 0; i < read->size(); ++i)
                    checker_.take(read->prefixed(i));
                lines += read->size();
            }
            if (lines > 0) {
                count_ += lines;
                last_line_ = Clock::now().time_since_epoch().count();
            }
            if (last)
                return;
            std::this_thread::sleep_for(ui_poll);
        }
    }

    Receiver<SharedLines> lines_;
    std::shared_ptr<RowBuffer> rows_;
    LineChecker checker_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> count_{0};
    std::atomic<Clock::rep> last_line_{0};
    std::uint64_t rows_taken_ = 0;
    std::uint64_t rows_dropped_ = 0;
    std::thread thread_; // last: starts once everything above is built
};

RunResult run_worker(const Pattern& pattern, std::uint64_t bytes_per_second)
{
    RunResult result;
    TempDir dir("kelvo-bench-");
    FakeBoard board;

    auto [cmd_tx, cmd_rx] = make_channel<SerialCommand>();
    auto [ev_tx, ev_rx] = make_channel<SerialEvent>();
    auto [line_tx, line_rx] = make_channel<SharedLines>();
    auto rows = std::make_shared<RowBuffer>();
    auto spawned = spawn_serial_worker(std::move(cmd_rx), std::move(ev_tx), rows, dir.path() / "captures");
    if (auto* failure = std::get_if<Failure>(&spawned)) {
        result.failure = "spawn failed: " + failure->text;
        return result;
    }
    const SerialWorkerThread worker = std::get<SerialWorkerThread>(std::move(spawned));
    auto shut_down = [&] {
        cmd_tx.send(command::Shutdown{});
        return worker.wait_until_ended(5s);
    };

    const std::filesystem::path log_path = dir.path() / "serial.log";
    // All set before the port opens, so the first byte already meets an open log.
    cmd_tx.send(command::SetTimestamp{false});
    cmd_tx.send(command::SetLineSink{line_tx});
    cmd_tx.send(command::BeginLog{log_path, board.path().string(), 0});
    cmd_tx.send(command::Open{PortSettings{board.path().string(), baud, 0, 3, 0}});

    std::vector<SerialEvent> events;
    bool connected = false;
    for (const auto deadline = Clock::now() + 5s; !connected && Clock::now() < deadline;) {
        if (auto e = ev_rx.receive_for(50ms)) {
            if (auto* s = std::get_if<event::Status>(&*e))
                connected = s->connected;
            events.push_back(std::move(*e));
        }
    }
    const std::optional<int> tid = find_thread("serial-worker");
    if (!connected || !board.wait_for_peer(true) || !tid) {
        result.failure = !connected ? "the worker did not connect" : !tid ? "no serial-worker thread" : "no peer";
        shut_down();
        return result;
    }

    ExpectedLines expected(pattern);
    Consumer consumer(std::move(line_rx), rows, expected);
    const ThreadCpu cpu_before = thread_cpu(*tid);
    const std::uint64_t switches_before = thread_voluntary_switches(*tid);
    const double runqueue_before = thread_runqueue_seconds(*tid);
    const Clock::time_point start = Clock::now();
    result.bytes_written = board.flood(pattern.bytes, run_time, bytes_per_second).get();

    expected.set_written(result.bytes_written);
    result.lines_expected = expected.count();
    // The worker catches up with what the pseudo-terminal still holds; a lost line shows as a
    // count that stops short.
    for (const auto deadline = Clock::now() + settle_limit;
         consumer.count() < expected.count() && Clock::now() < deadline;) {
        const std::uint64_t before = consumer.count();
        std::this_thread::sleep_for(50ms);
        if (consumer.count() == before && consumer.count() != 0 && Clock::now() - consumer.last_line_time() > 2s)
            break;
    }
    const ThreadCpu cpu_after = thread_cpu(*tid);
    result.sleeps = thread_voluntary_switches(*tid) - switches_before;
    result.runqueue_seconds = thread_runqueue_seconds(*tid) - runqueue_before;
    const Clock::time_point done = std::max(consumer.last_line_time(), start);
    result.seconds = std::chrono::duration<double>(done - start).count();
    // Read a little after the last line; the idle worker adds next to nothing in between.
    result.cpu_seconds = cpu_after.total() - cpu_before.total();
    result.system_seconds = cpu_after.system - cpu_before.system;

    // Shut-down flushes and closes the log; only then is the file complete.
    const bool ended = shut_down();
    consumer.stop();
    while (auto e = ev_rx.try_receive())
        events.push_back(std::move(*e));
    for (const SerialEvent& e : events)
        if (std::holds_alternative<event::LogStopped>(e))
            ++result.events_stopped;

    const LineChecker& sink = consumer.checker();
    result.sink_lines = sink.received();
    result.sink_missing = sink.missing();
    result.sink_foreign = sink.foreign();
    result.rows_taken = consumer.rows_taken();
    result.rows_dropped = consumer.rows_dropped();

    LineChecker log(expected);
    {
        std::ifstream in(log_path, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            log.take(line);
    }
    // The hash of the file as it is, so that a missing last line feed shows too.
    Fnv1a file_hash;
    {
        std::ifstream in(log_path, std::ios::binary);
        std::vector<char> block(1U << 20);
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
            file_hash.add({block.data(), static_cast<std::size_t>(in.gcount())});
            result.log_bytes += static_cast<std::uintmax_t>(in.gcount());
        }
    }
    Fnv1a want;
    std::uintmax_t want_bytes = 0;
    for (std::uint64_t i = 0; i < expected.count(); ++i) {
        want.add(expected.at(i));
        want.add("\n");
        want_bytes += expected.at(i).size() + 1;
    }
    result.log_lines = log.received();
    result.log_missing = log.missing();
    result.log_foreign = log.foreign();
    result.log_hash = file_hash.value;
    result.expected_hash = want.value;
    result.log_exact =
        result.log_lines == expected.count() && file_hash.value == want.value && result.log_bytes == want_bytes;
    result.ok = ended;
    if (!ended)
        result.failure = "the worker did not end within 5 s of Shutdown";
    return result;
}

// --- the pseudo-terminal alone ------------------------------------------------------------

struct BareResult {
    std::uint64_t bytes = 0;
    double seconds = 0;
    double reads = 0;
    double cpu_seconds = 0; // of the reading thread
    double mb_per_s() const { return seconds > 0 ? static_cast<double>(bytes) / seconds / 1e6 : 0; }
};

// The same port and read call as the worker's, with nothing done to the bytes.
BareResult run_bare(const Pattern& pattern)
{
    BareResult result;
    FakeBoard board;
    OrFailure<SerialPort> opened = SerialPort::open(PortSettings{board.path().string(), baud, 0, 3, 0});
    auto* port = std::get_if<SerialPort>(&opened);
    if (!port || !board.wait_for_peer(true))
        return result;
    std::vector<std::uint8_t> buffer(65536);
    std::atomic<bool> stop{false};
    std::uint64_t got = 0;
    std::uint64_t reads = 0;
    double cpu = 0;
    std::thread reader([&] {
        const double before = this_thread_cpu_seconds();
        while (!stop) {
            ReadResult r = port->read(buffer, 20);
            if (r.status == ReadStatus::Error)
                break;
            got += r.count;
            reads += r.status == ReadStatus::Data;
        }
        cpu = this_thread_cpu_seconds() - before;
    });
    const Clock::time_point start = Clock::now();
    const std::uint64_t written = board.flood(pattern.bytes, bare_read_time).get();
    const Clock::time_point end = Clock::now();
    stop = true;
    reader.join();
    result.bytes = written;
    result.seconds = std::chrono::duration<double>(end - start).count();
    result.reads = static_cast<double>(reads);
    result.cpu_seconds = cpu;
    return result;
}

// --- benchmarks and summary ---------------------------------------------------------------

const Pattern& flood_pattern()
{
    static const Pattern pattern = PatternBuilder(42).build(flood_pattern_size);
    return pattern;
}
// Paced pieces: ~600 bytes is one piece a millisecond at the line rate, as a fast adapter
// hands them over; ~12000 bytes one piece per 20 ms, the read time-out.
const Pattern& paced_pattern(std::size_t piece)
{
    static std::map<std::size_t, Pattern> patterns;
    auto it = patterns.find(piece);
    if (it == patterns.end())
        it = patterns.emplace(piece, PatternBuilder(7).build(piece)).first;
    return it->second;
}

std::optional<BareResult> bare_result;
std::optional<RunResult> flood_result;
std::map<std::size_t, RunResult> paced_results;

void report(benchmark::State& state, const RunResult& r)
{
    state.SetIterationTime(r.seconds);
    state.counters["MB/s"] = r.mb_per_s();
    state.counters["lines/s"] = r.lines_per_s();
    state.counters["cpu%"] = r.cpu_percent();
    state.counters["missing"] = static_cast<double>(r.log_missing + r.sink_missing);
    state.counters["log_exact"] = r.log_exact ? 1 : 0;
    state.counters["sleeps/s"] = r.sleeps_per_s();
    if (!r.ok)
        state.SkipWithError(r.failure.c_str());
}

void BM_PtyBareRead(benchmark::State& state)
{
    for (auto _ : state) {
        bare_result = run_bare(flood_pattern());
        state.SetIterationTime(bare_result->seconds);
    }
    state.counters["MB/s"] = bare_result->mb_per_s();
    state.counters["bytes/read"] =
        bare_result->reads > 0 ? static_cast<double>(bare_result->bytes) / bare_result->reads : 0;
}

void BM_WorkerFlood(benchmark::State& state)
{
    for (auto _ : state) {
        flood_result = run_worker(flood_pattern(), 0);
        report(state, *flood_result);
    }
}

void BM_WorkerPaced600KBps(benchmark::State& state)
{
    const auto piece = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const RunResult& r = paced_results[piece] = run_worker(paced_pattern(piece), line_rate);
        report(state, r);
    }
}

BENCHMARK(BM_PtyBareRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerFlood)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerPaced600KBps)
    ->ArgName("piece")
    ->Arg(600)
    ->Arg(12000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void print_run(const char* title, const RunResult& r)
{
    std::printf("%s\n", title);
    if (!r.failure.empty())
        std::printf("  FAILED: %s\n", r.failure.c_str());
    std::printf("  written            %llu bytes in %.2f s (to the last line at the consumer)\n",
                static_cast<unsigned long long>(r.bytes_written), r.seconds);
    std::printf("  throughput         %.2f MB/s, %.0f lines/s\n", r.mb_per_s(), r.lines_per_s());
    std::printf("  worker CPU         %.2f s = %.1f %% of one core, %.0f %% of it in the kernel\n", r.cpu_seconds,
                r.cpu_percent(), r.cpu_seconds > 0 ? 100.0 * r.system_seconds / r.cpu_seconds : 0);
    std::printf("  worker sleeps      %.0f /s (voluntary context switches), %.1f us of CPU per sleep\n",
                r.sleeps_per_s(), r.cpu_us_per_sleep());
    std::printf("  worker run queue   %.1f %% of the time runnable but not running\n",
                r.seconds > 0 ? 100.0 * r.runqueue_seconds / r.seconds : 0);
    std::printf("  lines expected     %llu\n", static_cast<unsigned long long>(r.lines_expected));
    std::printf("  line sink          %llu received, %llu missing, %llu foreign\n",
                static_cast<unsigned long long>(r.sink_lines), static_cast<unsigned long long>(r.sink_missing),
                static_cast<unsigned long long>(r.sink_foreign));
    std::printf("  row buffer         %llu taken, %llu dropped\n", static_cast<unsigned long long>(r.rows_taken),
                static_cast<unsigned long long>(r.rows_dropped));
    std::printf("  serial log         %llu lines, %llu bytes, %llu missing, %llu foreign\n",
                static_cast<unsigned long long>(r.log_lines), static_cast<unsigned long long>(r.log_bytes),
                static_cast<unsigned long long>(r.log_missing), static_cast<unsigned long long>(r.log_foreign));
    std::printf("  log byte-exact     %s (FNV-1a %016llx, expected %016llx)\n", r.log_exact ? "yes" : "NO",
                static_cast<unsigned long long>(r.log_hash), static_cast<unsigned long long>(r.expected_hash));
    if (r.events_stopped)
        std::printf("  log stopped events %llu\n", static_cast<unsigned long long>(r.events_stopped));
}

void print_summary()
{
    std::printf("\n==== serial worker, end to end ====\n");
    std::printf("flood pattern: %zu bytes, %zu lines per copy\n", flood_pattern().bytes.size(),
                flood_pattern().lines.size());
    if (bare_result)
        std::printf("pseudo-terminal alone (bare reader): %.2f MB/s, %.0f bytes per read, %.1f %% of one core\n",
                    bare_result->mb_per_s(),
                    bare_result->reads > 0 ? static_cast<double>(bare_result->bytes) / bare_result->reads : 0,
                    bare_result->seconds > 0 ? 100.0 * bare_result->cpu_seconds / bare_result->seconds : 0);
    if (flood_result) {
        print_run("flood (unpaced, serial log open):", *flood_result);
        if (bare_result && bare_result->mb_per_s() > 0)
            std::printf("  against the bare reader %.2f x its throughput\n",
                        flood_result->mb_per_s() / bare_result->mb_per_s());
        if (flood_result->bytes_written > 0)
            std::printf("  worker CPU per MB   %.1f ms\n",
                        1e3 * flood_result->cpu_seconds / (static_cast<double>(flood_result->bytes_written) / 1e6));
    }
    for (const auto& [piece, r] : paced_results) {
        const Pattern& pattern = paced_pattern(piece);
        const std::string title = "paced (600 KB/s in pieces of " + std::to_string(pattern.bytes.size()) + " bytes, " +
                                  std::to_string(pattern.lines.size()) + " lines, serial log open):";
        print_run(title.c_str(), r);
    }
    std::printf("targets: >= 30 MB/s with 0 missing lines; < 5 %% of a core at 600 KB/s\n");
}

bool delivered(const RunResult& r)
{
    return r.ok && r.sink_missing == 0 && r.sink_foreign == 0 && r.log_missing == 0 && r.log_foreign == 0 &&
           r.log_exact;
}

bool all_delivered()
{
    bool all = !flood_result || delivered(*flood_result);
    for (const auto& [piece, r] : paced_results)
        all = all && delivered(r);
    return all;
}

} // namespace

} // namespace kelvo

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kelvo::print_summary();
    return kelvo::all_delivered() ? 0 : 1;
}
