// The log view's share of a poll tick at its limits: 8,000 new rows into a view already
// holding the 50,000-row maximum (append, trim, ring upkeep), and a re-filter that walks a
// ring of 150,000 rows (50,000 shown, 100,000 hidden). A tick has 33 ms for everything, so
// the append should stay under 4 ms and the re-filter (one click) under 50 ms. The memory
// counter gives the heap each retained row costs beyond the UTF-16 of its three texts.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "app/log_view/log_view.hpp"

namespace {

using kelvo::LogRow;
using kelvo::LogView;

constexpr int view_limit = 50000;

// A board line of 40 to 100 characters on one of the generic chip's text channels or the
// console.
LogRow make_row(std::uint64_t i, std::uint8_t channel)
{
    static const std::string words =
        "wifi: rssi=-42 snr=31 rate=MCS7 tx_ok=123456 rx_ok=654321 phy_err=3 beacon lost ch=36 bw=80 ";
    static const char* const prefixes[] = {"", "[Core0] ", "[Core1] ", "", "[Core2] "};
    std::string text = std::to_string(i) + " " + words.substr(0, 40 + i % 61);
    return LogRow{prefixes[channel % 5], "12:34:56.789", std::move(text), channel};
}

std::vector<LogRow> make_rows(std::uint64_t from, std::size_t n)
{
    static const std::uint8_t channels[] = {0, 1, 2, 4};
    std::vector<LogRow> rows;
    rows.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
        rows.push_back(make_row(from + k, channels[(from + k) % 4]));
    return rows;
}

// Feeds rows tick by tick until the backlog is empty, as the poll loop does.
void feed(LogView& view, std::vector<LogRow> rows, int limit)
{
    view.take_rows(std::move(rows), 0, limit);
    while (!view.backlog().rows.empty())
        view.take_rows({}, 0, limit);
}

std::size_t text_bytes(const LogView& view)
{
    std::size_t bytes = 0;
    for (const kelvo::LogLine& line : view.ring())
        bytes += 2 * static_cast<std::size_t>(line.prefix.size() + line.text.size() + line.time.size());
    return bytes;
}

void BM_AppendTickAtTheRowLimit(benchmark::State& state)
{
    const std::size_t heap_before = mallinfo2().uordblks;
    LogView view;
    view.tag_filter_for_chip(0);
    std::uint64_t next = 0;
    for (; next < view_limit; next += LogView::max_rows_per_tick)
        feed(view, make_rows(next, LogView::max_rows_per_tick), view_limit);
    if (view.model()->size() != view_limit) {
        state.SkipWithError("the view did not reach its limit");
        return;
    }
    const std::size_t heap = mallinfo2().uordblks - heap_before;
    state.counters["heap_per_row"] = static_cast<double>(heap) / static_cast<double>(view.ring().size());
    state.counters["heap_per_row_beyond_text"] =
        static_cast<double>(heap - text_bytes(view)) / static_cast<double>(view.ring().size());

    for (auto _ : state) {
        state.PauseTiming();
        std::vector<LogRow> rows = make_rows(next, LogView::max_rows_per_tick);
        next += LogView::max_rows_per_tick;
        state.ResumeTiming();
        view.take_rows(std::move(rows), 0, view_limit);
    }
    if (view.model()->size() != view_limit || view.ring().size() != view_limit)
        state.SkipWithError("the view left its limit");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(LogView::max_rows_per_tick));
}
BENCHMARK(BM_AppendTickAtTheRowLimit)->Unit(benchmark::kMillisecond);

void BM_RefilterOver150000Rows(benchmark::State& state)
{
    LogView view;
    view.tag_filter_for_chip(0);
    view.toggle_tag(0); // [Core0] hidden
    // One shown console row for every two hidden [Core0] rows: 50,000 shown, 100,000 kept hidden.
    constexpr std::uint64_t total = 150000;
    for (std::uint64_t next = 0; next < total; next += LogView::max_rows_per_tick) {
        std::vector<LogRow> rows;
        for (std::uint64_t i = next; i < std::min(total, next + LogView::max_rows_per_tick); ++i)
            rows.push_back(make_row(i, i % 3 == 0 ? 0 : 1));
        feed(view, std::move(rows), view_limit);
    }
    if (view.ring().size() != total || view.model()->size() != view_limit) {
        state.SkipWithError("the ring does not hold 150,000 rows");
        return;
    }
    for (auto _ : state)
        view.refilter();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(total));
}
BENCHMARK(BM_RefilterOver150000Rows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
