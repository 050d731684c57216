#include "core/dispatch/channel_demux.hpp"

#include <cstring>

#include "core/dispatch/line_text.hpp"

namespace kelvo {
namespace {

constexpr std::uint8_t escape_byte = 0xFF;
constexpr std::uint8_t line_feed = 0x0A;
// A forced cut backs off at most this many bytes to keep a UTF-8 character whole: no
// character has more continuation bytes, and the piece never gets much shorter than the limit.
constexpr std::size_t max_cut_backoff = 3;

bool is_continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

} // namespace

void ChannelDemux::emit(std::uint8_t channel, std::string_view prefix, std::span<const std::uint8_t> line,
                        std::vector<LineRecord>& lines) const
{
    lines.push_back(LineRecord{prefix, clean_line(line, utf8_), channel});
}

void ChannelDemux::dispatch_bytes(std::uint8_t channel, std::span<const std::uint8_t> bytes,
                                  std::vector<LineRecord>& lines)
{
    if (bytes.empty())
        return;
    std::string_view prefix;
    if (const ChannelDescriptor* d = channel_descriptor(chip_, channel); d && d->kind == ChannelKind::Text)
        prefix = d->prefix;

    std::vector<std::uint8_t>& pending = pending_[channel & 7U];

    // Cuts lines out of [data, data+size) where `scan_from` is the first byte not yet looked
    // at for line feeds; returns the offset of the start of the unfinished rest.
    auto cut = [&](const std::uint8_t* data, std::size_t size, std::size_t scan_from) {
        std::size_t start = 0;
        std::size_t pos = scan_from;
        while (pos < size) {
            const void* hit = std::memchr(data + pos, line_feed, size - pos);
            if (!hit)
                break;
            const auto lf = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data);
            emit(channel, prefix, {data + start, lf + 1 - start}, lines);
            start = pos = lf + 1;
        }
        while (size - start > max_line_bytes) {
            std::size_t end = start + max_line_bytes;
            for (std::size_t back = 0; back < max_cut_backoff && end - 1 > start && is_continuation(data[end]); ++back)
                --end;
            emit(channel, prefix, {data + start, end - start}, lines);
            start = end;
        }
        return start;
    };

    if (pending.empty()) {
        // Common case: no line under way, so cut straight from the read buffer and keep only
        // the unfinished tail.
        const std::size_t rest = cut(bytes.data(), bytes.size(), 0);
        pending.assign(bytes.begin() + static_cast<std::ptrdiff_t>(rest), bytes.end());
        return;
    }
    const std::size_t old_size = pending.size();
    pending.insert(pending.end(), bytes.begin(), bytes.end());
    const std::size_t rest = cut(pending.data(), pending.size(), old_size);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(rest));
}

void ChannelDemux::route_payload(std::vector<LineRecord>& lines, std::vector<CaptureChunk>& chunks)
{
    const ChannelDescriptor* d = channel_descriptor(chip_, frame_channel_);
    if (!d)
        return;
    const std::span<const std::uint8_t> payload{payload_.data(), frame_length_};
    switch (d->kind) {
    case ChannelKind::Dropped:
        return;
    case ChannelKind::Text:
        dispatch_bytes(frame_channel_, payload, lines);
        return;
    case ChannelKind::FramedCapture:
    case ChannelKind::RecordCapture:
        chunks.push_back(CaptureChunk{{payload.begin(), payload.end()}, d->name, d->kind, frame_channel_});
        return;
    }
}

void ChannelDemux::feed(std::span<const std::uint8_t> bytes, std::vector<LineRecord>& lines,
                        std::vector<CaptureChunk>& chunks)
{
    const std::uint8_t* p = bytes.data();
    const std::uint8_t* const end = p + bytes.size();
    while (p < end) {
        switch (state_) {
        case State::Plain: {
            // Unframed bytes up to the next escape go to channel 0 in one piece, so that lines
            // still leave in the order of their line feeds.
            const void* hit = std::memchr(p, escape_byte, static_cast<std::size_t>(end - p));
            const std::uint8_t* stop = hit ? static_cast<const std::uint8_t*>(hit) : end;
            if (stop > p)
                dispatch_bytes(0, {p, static_cast<std::size_t>(stop - p)}, lines);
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
                dispatch_bytes(0, {&b, 1}, lines);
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
                route_payload(lines, chunks);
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
        p.clear();
}

} // namespace kelvo
