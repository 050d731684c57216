#include "core/dispatch/channel_demux.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/dispatch/line_text.hpp"
#include "core/text/utf8_bytes.hpp"

namespace kelvo {
namespace {

constexpr std::uint8_t escape_byte = 0xFF;
constexpr std::uint8_t line_feed = 0x0A;
// A forced cut backs off at most this many bytes to keep a UTF-8 character whole: no
// character has more continuation bytes, and the piece never gets much shorter than the limit.
constexpr std::size_t max_cut_backoff = 3;

// Text blocks start small (a test or a fuzz run feeds a few bytes at a time) and grow by
// doubling up to a size that holds the cleaned lines of a 64 KiB read with room to spare.
constexpr std::size_t min_block = 4096;
constexpr std::size_t max_grown_block = 512 * 1024;

// memchr pays for its call on the few bytes of a frame payload; a plain loop is faster there.
const std::uint8_t* find_byte(const std::uint8_t* p, const std::uint8_t* end, std::uint8_t value)
{
    if (end - p < 32) {
        for (; p < end; ++p)
            if (*p == value)
                return p;
        return nullptr;
    }
    return static_cast<const std::uint8_t*>(std::memchr(p, value, static_cast<std::size_t>(end - p)));
}

// Whether one of the first `n` (1..8) bytes of the little-endian word is a line feed. The
// zero-byte trick can flag bytes above a real hit, never below one, so masking is exact.
bool has_line_feed(std::uint64_t word, std::size_t n)
{
    const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0AULL;
    std::uint64_t hits = (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
    if (n < 8)
        hits &= (std::uint64_t{1} << (8 * n)) - 1;
    return hits != 0;
}

} // namespace

void ChannelDemux::PendingLine::append(const std::uint8_t* bytes, std::size_t n)
{
    if (n == 0)
        return;
    if (size + n > capacity) {
        const std::size_t grown = std::max({size + n, capacity * 2, std::size_t{256}});
        auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(grown);
        if (size)
            std::memcpy(bigger.get(), data.get(), size);
        data = std::move(bigger);
        capacity = grown;
    }
    std::memcpy(data.get() + size, bytes, n);
    size += n;
}

void ChannelDemux::PendingLine::drop_front(std::size_t n)
{
    if (n < size)
        std::memmove(data.get(), data.get() + n, size - n);
    size -= std::min(n, size);
}

char* TextBlocks::room(std::size_t n)
{
    if (blocks_.empty() || blocks_.back().size - used_ < n) {
        // Each new block doubles the last, so a batch needs few, and the one kept by clear()
        // soon holds a whole read.
        const std::size_t last = blocks_.empty() ? 0 : blocks_.back().size;
        const std::size_t size = std::max({n, std::min(2 * last, max_grown_block), min_block});
        blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(size), size});
        used_ = 0;
    }
    return blocks_.back().data.get() + used_;
}

std::string_view TextBlocks::take(std::size_t used)
{
    const char* start = blocks_.back().data.get() + used_;
    used_ += used;
    return {start, used};
}

void TextBlocks::clear()
{
    if (blocks_.size() > 1) {
        auto largest = std::max_element(blocks_.begin(), blocks_.end(),
                                        [](const Block& a, const Block& b) { return a.size < b.size; });
        Block keep = std::move(*largest);
        blocks_.clear();
        blocks_.push_back(std::move(keep));
    }
    used_ = 0;
}

ChannelDemux::ChannelDemux(std::size_t line_limit) : line_limit_(std::max(line_limit, std::size_t{4})) {}

std::array<const ChannelDescriptor*, 8> ChannelDemux::routes_for(ChipId chip)
{
    std::array<const ChannelDescriptor*, 8> routes{};
    for (std::uint8_t ch = 0; ch < routes.size(); ++ch)
        routes[ch] = channel_descriptor(chip, ch);
    return routes;
}

void ChannelDemux::set_chip(ChipId chip)
{
    chip_ = chip;
    routes_ = routes_for(chip);
}

void ChannelDemux::emit_line(std::uint8_t channel, std::string_view prefix, std::span<const std::uint8_t> line,
                             DemuxOutput& out) const
{
    char* text = out.texts.room(clean_line_room(line.size()));
    out.lines.push_back(LineView{prefix, out.texts.take(clean_line_into(line, utf8_, text)), channel});
}

void ChannelDemux::dispatch_bytes(std::uint8_t channel, std::span<const std::uint8_t> bytes, DemuxOutput& out)
{
    if (bytes.empty())
        return;
    std::string_view prefix;
    if (const ChannelDescriptor* d = routes_[channel & 7U]; d && d->kind == ChannelKind::Text)
        prefix = d->prefix;

    PendingLine& pending = pending_[channel & 7U];

    // A line known to be printable ASCII up to its line end is copied as it is.
    auto emit_plain = [&](const std::uint8_t* line, std::size_t size) {
        char* text = out.texts.room(size);
        if (size)
            std::memcpy(text, line, size);
        out.lines.push_back(LineView{prefix, out.texts.take(size), channel});
    };

    // Cuts lines out of [data, data+size) where `scan_from` is the first byte not yet looked
    // at for line feeds; returns the offset of the start of the unfinished rest.
    auto cut = [&](const std::uint8_t* data, std::size_t size, std::size_t scan_from) {
        const std::uint8_t* const end = data + size;
        std::size_t start = 0;
        std::size_t pos = scan_from;
        while (pos < size) {
            if (pos == start) {
                // At a line start, one scan finds both the line's end and whether the line
                // needs cleaning: a line feed is itself a byte that is not plain.
                const std::uint8_t* stop = find_non_plain(data + pos, end);
                if (stop == end)
                    break;
                const auto at = static_cast<std::size_t>(stop - data);
                if (*stop == line_feed) {
                    emit_plain(data + start, at - start);
                    start = pos = at + 1;
                    continue;
                }
                if (*stop == 0x0D && stop + 1 < end && stop[1] == line_feed) {
                    emit_plain(data + start, at - start);
                    start = pos = at + 2;
                    continue;
                }
                pos = at; // the line needs cleaning; its line feed, if any, comes later
            }
            const std::uint8_t* hit = find_byte(data + pos, end, line_feed);
            if (!hit)
                break;
            const auto lf = static_cast<std::size_t>(hit - data);
            emit_line(channel, prefix, {data + start, lf + 1 - start}, out);
            start = pos = lf + 1;
        }
        while (size - start > line_limit_) {
            std::size_t piece_end = start + line_limit_;
            for (std::size_t back = 0;
                 back < max_cut_backoff && piece_end - 1 > start && is_utf8_continuation(data[piece_end]); ++back)
                --piece_end;
            emit_line(channel, prefix, {data + start, piece_end - start}, out);
            ++forced_cuts_;
            start = piece_end;
        }
        return start;
    };

    if (pending.size == 0 && bytes.size() > 8) {
        // No line under way and a large piece: cut straight from the read buffer and keep only
        // the unfinished tail.
        const std::size_t rest = cut(bytes.data(), bytes.size(), 0);
        pending.append(bytes.data() + rest, bytes.size() - rest);
        return;
    }
    const std::size_t old_size = pending.size;
    pending.append(bytes.data(), bytes.size());
    if (pending.size <= line_limit_ &&
        !find_byte(pending.data.get() + old_size, pending.data.get() + pending.size, line_feed))
        return; // the usual frame: a few more bytes of a line that goes on
    pending.drop_front(cut(pending.data.get(), pending.size, old_size));
}

// Inlined into both callers in feed(): the call alone costs about as much as routing a frame.
[[gnu::always_inline]] inline void ChannelDemux::route_frame(std::uint8_t channel, std::uint8_t length,
                                                             const std::uint8_t* payload, DemuxOutput& out)
{
    const ChannelDescriptor* d = routes_[channel & 7U];
    if (!d)
        return;
    switch (d->kind) {
    case ChannelKind::Dropped: return;
    case ChannelKind::Text:
        if constexpr (std::endian::native == std::endian::little) {
            // The usual text frame only lengthens a line: append its payload as one word,
            // unless it ends the line or reaches the cut length.
            PendingLine& line = pending_[channel & 7U];
            if (line.size + 8 <= line.capacity && line.size + length <= line_limit_) {
                std::uint64_t word;
                std::memcpy(&word, payload, 8);
                if (!has_line_feed(word, length)) {
                    std::memcpy(line.data.get() + line.size, &word, 8);
                    line.size += length;
                    return;
                }
            }
        }
        dispatch_bytes(channel, {payload, length}, out);
        return;
    case ChannelKind::FramedCapture:
    case ChannelKind::RecordCapture: {
        // Built in place with a copy of fixed size: a chunk assembled elsewhere from a copy of
        // a few bytes is read back before those stores have settled, which stalls the core.
        CaptureChunk& chunk = out.chunks.emplace_back();
        std::memcpy(chunk.payload.data(), payload, 8);
        chunk.size = length;
        chunk.name = d->name;
        chunk.kind = d->kind;
        chunk.channel = channel;
        return;
    }
    }
}

void ChannelDemux::feed(std::span<const std::uint8_t> bytes, std::vector<LineRecord>& lines,
                        std::vector<CaptureChunk>& chunks)
{
    DemuxOutput out;
    out.chunks = std::move(chunks);
    feed(bytes, out);
    chunks = std::move(out.chunks);
    lines.reserve(lines.size() + out.lines.size());
    for (const LineView& line : out.lines)
        lines.push_back(LineRecord{line.prefix, std::string(line.text), line.channel});
}

void ChannelDemux::feed(std::span<const std::uint8_t> bytes, DemuxOutput& out)
{
    const std::uint8_t* p = bytes.data();
    const std::uint8_t* const end = p + bytes.size();
    while (p < end) {
        switch (state_) {
        case State::Plain: {
            // A whole frame inside this read is routed straight from the read buffer.
            if (*p == escape_byte && end - p >= 10 && is_control_byte(p[1])) {
                const auto length = static_cast<std::uint8_t>(((p[1] >> 2) & 7U) + 1U);
                route_frame(static_cast<std::uint8_t>(p[1] >> 5), length, p + 2, out);
                p += 2 + length;
                break;
            }
            // Unframed bytes up to the next escape go to channel 0 in one piece, so that lines
            // still leave in the order of their line feeds.
            const std::uint8_t* hit = find_byte(p, end, escape_byte);
            const std::uint8_t* stop = hit ? hit : end;
            if (stop > p)
                dispatch_bytes(0, {p, static_cast<std::size_t>(stop - p)}, out);
            p = stop;
            if (p < end) {
                state_ = State::AfterEscape;
                ++p;
            }
            break;
        }
        case State::AfterEscape: {
            const std::uint8_t b = *p++;
            if (is_control_byte(b)) {
                frame_channel_ = static_cast<std::uint8_t>(b >> 5);
                frame_length_ = static_cast<std::uint8_t>(((b >> 2) & 7U) + 1U);
                payload_count_ = 0;
                state_ = State::Payload;
            } else {
                // Not a frame after all: the byte is console data, the escape stays dropped.
                dispatch_bytes(0, {&b, 1}, out);
                state_ = State::Plain;
            }
            break;
        }
        case State::Payload: {
            const auto want = static_cast<std::size_t>(frame_length_ - payload_count_);
            const std::size_t take = std::min(want, static_cast<std::size_t>(end - p));
            std::memcpy(payload_.data() + payload_count_, p, take);
            payload_count_ = static_cast<std::uint8_t>(payload_count_ + take);
            p += take;
            if (payload_count_ == frame_length_) {
                state_ = State::Plain;
                route_frame(frame_channel_, frame_length_, payload_.data(), out);
            }
            break;
        }
        }
    }
}

void ChannelDemux::reset_dispatcher()
{
    state_ = State::Plain;
    frame_channel_ = 0;
    frame_length_ = 0;
    payload_count_ = 0;
    for (auto& p : pending_)
        p.size = 0;
}

} // namespace kelvo
