// Feeds arbitrary bytes to the demultiplexer, whole and in pieces, and checks that the way a
// stream is split into reads never changes what comes out and that UTF-8 output is always
// valid UTF-8. The third byte picks the cut length: 0 the program's own 65,536 bytes (the
// seeds that cross it are long), any other value a short one of 4 to 258 bytes, so that small
// and therefore fast inputs run the same cut, its UTF-8 back-off and the routing around it.
// Where a run cut a line for its length only the capture pieces must match, since a line
// whose line feed arrives in the same read as the byte past the limit is kept whole while
// split reads cut it, by design.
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
    // One output for every read and every input, as the program keeps one: a fresh one would
    // cost a text block each time, which under the sanitizers (memory filled on allocation,
    // freed memory held back) costs far more than the demultiplexing.
    kelvo::DemuxOutput out;

    void reset()
    {
        lines.clear();
        chunks.clear();
    }

    void feed(kelvo::ChannelDemux& demux, std::span<const std::uint8_t> bytes)
    {
        out.clear();
        demux.feed(bytes, out);
        for (const kelvo::LineView& l : out.lines)
            lines.push_back(kelvo::LineRecord{l.prefix, std::string(l.text), l.channel});
        chunks.insert(chunks.end(), out.chunks.begin(), out.chunks.end());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const auto chip = static_cast<kelvo::ChipId>(data[0] % kelvo::chip_count);
    const bool utf8 = data[1] & 1;
    const std::size_t step = 1 + (data[1] >> 1);
    const std::size_t limit = data[2] == 0 ? kelvo::max_line_bytes : std::size_t{3} + data[2];
    const std::span<const std::uint8_t> stream{data + 3, size - 3};

    static Run whole, pieces;
    whole.reset();
    pieces.reset();
    kelvo::ChannelDemux a(limit), b(limit);
    a.set_chip(chip);
    b.set_chip(chip);
    a.set_utf8(utf8);
    b.set_utf8(utf8);
    whole.feed(a, stream);
    for (std::size_t at = 0; at < stream.size(); at += step)
        pieces.feed(b, stream.subspan(at, std::min(step, stream.size() - at)));

    if (utf8)
        for (const Run* run : {&whole, &pieces})
            for (const auto& l : run->lines)
                if (!valid_utf8(l.text))
                    std::abort();
    if (a.forced_cuts() == 0 && b.forced_cuts() == 0) {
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
        if (!std::ranges::equal(whole.chunks[i].bytes(), pieces.chunks[i].bytes()) || whole.chunks[i].bytes().empty() ||
            whole.chunks[i].bytes().size() > 8)
            std::abort();
    return 0;
}
