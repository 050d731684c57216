// Throughput of the demultiplexer and line cutter over a mixed board stream: three text
// channels in frames, framed and record captures, and plain console text, fed in 64 KiB reads
// as the worker does. The line rate at 6 Mbaud is 600 KB/s; the demux must be far faster.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/dispatch/channel_demux.hpp"
#include "tests/support/frame_encoding.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put_framed(Bytes& out, std::uint8_t channel, std::string_view payload)
{
    const std::string frames = kelvo::encode_frames(channel, payload);
    out.insert(out.end(), frames.begin(), frames.end());
}

// A stream of `size` bytes; `text_share` of every hundred pieces are console lines, the rest
// capture frames. With `framed_text` off every line is plain channel-0 console text.
Bytes make_stream(std::size_t size, int text_share, bool framed_text = true)
{
    std::mt19937 rng(42);
    Bytes out;
    out.reserve(size + 4096);
    const std::string words = "wifi: rssi=-42 snr=31 rate=MCS7 tx_ok=123456 rx_ok=654321 phy_err=3 beacon lost ";
    std::uniform_int_distribution<std::size_t> len(20, 120);
    std::uniform_int_distribution<int> pick(0, 99);
    std::string line;
    std::string blob(64, '\0');
    while (out.size() < size) {
        const int p = pick(rng);
        if (p < text_share) {
            line.assign(words, 0, len(rng) % words.size());
            line += "\r\n";
            switch (framed_text ? p % 4 : 0) {
            case 0: out.insert(out.end(), line.begin(), line.end()); break; // plain console
            case 1: put_framed(out, 1, line); break;
            case 2: put_framed(out, 2, line); break;
            default: put_framed(out, 4, line); break;
            }
        } else {
            for (char& c : blob)
                c = static_cast<char>(rng());
            put_framed(out, p % 2 ? 3 : 5, blob); // BT frames and firmware records
        }
    }
    return out;
}

void run(benchmark::State& state, int text_share, bool framed_text = true)
{
    const Bytes stream = make_stream(64U << 20, text_share, framed_text);
    kelvo::DemuxOutput out;
    std::size_t total_lines = 0;
    for (auto _ : state) {
        kelvo::ChannelDemux demux;
        for (std::size_t at = 0; at < stream.size(); at += 65536) {
            out.clear();
            demux.feed({stream.data() + at, std::min<std::size_t>(65536, stream.size() - at)}, out);
            total_lines += out.lines.size();
            benchmark::DoNotOptimize(out.lines.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(total_lines), benchmark::Counter::kIsRate);
}

// The bare baseline of the same run: the line feeds of each 64 KiB read counted with memchr,
// as a plain line counter does; the figures below are read against it.
void BM_BareLineCount(benchmark::State& state)
{
    const Bytes stream = make_stream(64U << 20, 100, false);
    std::size_t total_lines = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += 65536) {
            const std::uint8_t* p = stream.data() + at;
            const std::uint8_t* const end = p + std::min<std::size_t>(65536, stream.size() - at);
            while ((p = static_cast<const std::uint8_t*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
                ++total_lines;
                ++p;
            }
        }
        benchmark::DoNotOptimize(total_lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(total_lines), benchmark::Counter::kIsRate);
}

void BM_DemuxTextHeavy(benchmark::State& state) { run(state, 95); }
void BM_DemuxMixed(benchmark::State& state) { run(state, 60); }
void BM_DemuxPlainConsole(benchmark::State& state) { run(state, 100, false); }

} // namespace

BENCHMARK(BM_BareLineCount)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DemuxTextHeavy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DemuxMixed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DemuxPlainConsole)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
