// Feeds arbitrary bytes to the demultiplexer, whole and in pieces, and checks that the way a
// stream is split into reads never changes what comes out and that UTF-8 output is always
// valid UTF-8. Streams longer than the cut length are fed too, so the forced cut runs: for
// them only the capture pieces must match, since a line whose line feed arrives in the same
// read as its 65,537th byte is kept whole while split reads cut it, by design.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/dispatch/channel_demux.hpp"

namespace {

bool valid_utf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

struct Run {
    std::vector<kelvo::LineRecord> lines;
    std::vector<kelvo::CaptureChunk> chunks;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const auto chip = static_cast<kelvo::ChipId>(data[0] % kelvo::chip_count);
    const bool utf8 = data[1] & 1;
    const std::size_t step = 1 + (data[1] >> 1);
    const std::span<const std::uint8_t> stream{data + 2, size - 2};

    Run whole, pieces;
    kelvo::ChannelDemux a, b;
    a.set_chip(chip);
    b.set_chip(chip);
    a.set_utf8(utf8);
    b.set_utf8(utf8);
    a.feed(stream, whole.lines, whole.chunks);
    for (std::size_t at = 0; at < stream.size(); at += step)
        b.feed(stream.subspan(at, std::min(step, stream.size() - at)), pieces.lines, pieces.chunks);

    if (utf8)
        for (const Run* run : {&whole, &pieces})
            for (const auto& l : run->lines)
                if (!valid_utf8(l.text))
                    std::abort();
    if (stream.size() <= kelvo::max_line_bytes) {
        if (whole.lines.size() != pieces.lines.size())
            std::abort();
        for (std::size_t i = 0; i < whole.lines.size(); ++i) {
            const auto& l = whole.lines[i];
            if (l.text != pieces.lines[i].text || l.channel != pieces.lines[i].channel ||
                l.prefix != pieces.lines[i].prefix)
                std::abort();
        }
    }
    if (whole.chunks.size() != pieces.chunks.size())
        std::abort();
    for (std::size_t i = 0; i < whole.chunks.size(); ++i)
        if (!std::ranges::equal(whole.chunks[i].bytes(), pieces.chunks[i].bytes()) ||
            whole.chunks[i].bytes().empty() || whole.chunks[i].bytes().size() > 8)
            std::abort();
    return 0;
}
