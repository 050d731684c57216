#pragma once
// Splits the board's multiplexed byte stream into per-channel text lines and capture pieces.
//
// Bytes outside frames are channel 0, the plain console. A frame is 0xFF, a control byte
// (bits 7..5 channel, bits 4..2 payload length - 1, bit 1 zero, bit 0 the parity of bits
// 7..2) and 1 to 8 payload bytes taken as they are. The state survives between reads, so
// frames and lines may straddle them.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dispatch/chip_tables.hpp"

namespace kelvo {

// Lines longer than this without a line feed are cut, so a channel that never ends its line
// cannot grow memory without limit.
inline constexpr std::size_t max_line_bytes = 65536;

// One line of a read, as the line cutter hands it over: the text lives in the output's text
// blocks and stays valid until that output is cleared.
struct LineView {
    std::string_view prefix; // "[name] " of a Text channel (constant table text), else empty
    std::string_view text;   // cleaned text, without LF, CR or escape sequences
    std::uint8_t channel;    // 0 for unframed data
};

// A line that outlives its read: the same with its own text.
struct LineRecord {
    std::string_view prefix;
    std::string text;
    std::uint8_t channel;
};

struct CaptureChunk {
    // The payload of one frame, kept inline: frames are at most 8 bytes and come by the
    // thousand, so a heap block each would cost more than the bytes themselves. Only the
    // first `size` bytes belong to the frame.
    std::array<std::uint8_t, 8> payload{};
    std::uint8_t size = 0;
    std::string_view name; // descriptor name (constant table text)
    ChannelKind kind;      // FramedCapture or RecordCapture
    std::uint8_t channel;

    std::span<const std::uint8_t> bytes() const { return {payload.data(), size}; }
};

// Storage for the texts of a batch of lines: blocks that never move, so a line's view stays
// valid while later lines are added, and that are kept for the next batch, so a read costs no
// allocation once the blocks have grown to the size of a read.
class TextBlocks {
public:
    // Room for `n` bytes that stays where it is; take() then keeps what was written of it.
    char* room(std::size_t n);
    // Keeps the first `used` bytes (at most the last room()'s `n`) and returns them.
    std::string_view take(std::size_t used);
    // Forgets every text; keeps the largest block for the next batch.
    void clear();

private:
    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
    };
    std::vector<Block> blocks_;
    std::size_t used_ = 0; // of the last block
};

// What the reads fed since the last clear() gave, in stream order.
struct DemuxOutput {
    std::vector<LineView> lines;
    std::vector<CaptureChunk> chunks;
    TextBlocks texts;

    void clear()
    {
        lines.clear();
        chunks.clear();
        texts.clear();
    }
};

// True for the 64 byte values that are valid control bytes.
constexpr bool is_control_byte(std::uint8_t b)
{
    const unsigned high = b >> 2; // bits 7..2
    const unsigned parity = static_cast<unsigned>(__builtin_popcount(high)) & 1U;
    return (b & 0x02U) == 0 && (b & 0x01U) == parity;
}

// The control byte for a frame of `length` (1..8) bytes on `channel` (0..7).
constexpr std::uint8_t control_byte(std::uint8_t channel, std::uint8_t length)
{
    const unsigned high = (static_cast<unsigned>(channel & 7U) << 3) | ((length - 1U) & 7U);
    const unsigned parity = static_cast<unsigned>(__builtin_popcount(high)) & 1U;
    return static_cast<std::uint8_t>((high << 2) | parity);
}

class ChannelDemux {
public:
    // `line_limit` is the cut length (at least 4, so a cut can back off over a whole UTF-8
    // character); the program keeps the default, a fuzz run takes a short one so that small
    // inputs reach the cut.
    explicit ChannelDemux(std::size_t line_limit = max_line_bytes);

    // Feeds the bytes of one read, appending the lines and capture pieces that complete, in
    // stream order.
    void feed(std::span<const std::uint8_t> bytes, DemuxOutput& out);
    // The same for a caller that keeps the lines beyond the read: each gets its own text.
    void feed(std::span<const std::uint8_t> bytes, std::vector<LineRecord>& lines, std::vector<CaptureChunk>& chunks);

    // Appends bytes to one channel's pending line and emits every line that completes.
    void dispatch_bytes(std::uint8_t channel, std::span<const std::uint8_t> bytes, DemuxOutput& out);

    // Forgets a frame under way and every pending line start; chip and decoding stay.
    void reset_dispatcher();

    void set_chip(ChipId chip);
    ChipId chip() const { return chip_; }
    void set_utf8(bool on) { utf8_ = on; }
    bool utf8() const { return utf8_; }
    std::size_t line_limit() const { return line_limit_; }
    // How many lines were cut for their length rather than ended by a line feed.
    std::uint64_t forced_cuts() const { return forced_cuts_; }

private:
    enum class State : std::uint8_t { Plain, AfterEscape, Payload };

    void emit_line(std::uint8_t channel, std::string_view prefix, std::span<const std::uint8_t> line,
                   DemuxOutput& out) const;
    // `payload` has 8 readable bytes, of which the first `length` are the frame's.
    void route_frame(std::uint8_t channel, std::uint8_t length, const std::uint8_t* payload, DemuxOutput& out);

    State state_ = State::Plain;
    std::uint8_t frame_channel_ = 0;
    std::uint8_t frame_length_ = 0;
    std::uint8_t payload_count_ = 0;
    std::array<std::uint8_t, 8> payload_{};
    // The start of a line whose line feed has not come yet. A plain growable array rather than
    // a vector: frames add a few bytes at a time, and this append is the demux's hot path.
    struct PendingLine {
        std::unique_ptr<std::uint8_t[]> data;
        std::size_t size = 0;
        std::size_t capacity = 0;

        void append(const std::uint8_t* bytes, std::size_t n);
        void drop_front(std::size_t n);
    };
    // Channel numbers come from three bits, so eight buffers cover every channel.
    std::array<PendingLine, 8> pending_;
    ChipId chip_ = 0;
    bool utf8_ = true;
    std::size_t line_limit_;
    std::uint64_t forced_cuts_ = 0;
    // channel_descriptor of the current chip for every channel, looked up once per chip change
    // rather than once per frame.
    std::array<const ChannelDescriptor*, 8> routes_ = routes_for(0);

    static std::array<const ChannelDescriptor*, 8> routes_for(ChipId chip);
};

} // namespace kelvo
