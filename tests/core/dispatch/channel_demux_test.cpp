#include "core/dispatch/channel_demux.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/dispatch/line_text.hpp"
#include "tests/support/frame_encoding.hpp"

namespace kelvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes(std::initializer_list<int> list)
{
    Bytes out;
    for (int b : list)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}
Bytes text(std::string_view s) { return {s.begin(), s.end()}; }
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes frame(std::uint8_t channel, const Bytes& payload)
{
    Bytes out{0xFF, control_byte(channel, static_cast<std::uint8_t>(payload.size()))};
    return out + payload;
}

struct Output {
    std::vector<LineRecord> lines;
    std::vector<CaptureChunk> chunks;
};

class Demux : public ::testing::Test {
protected:
    Output feed(const Bytes& in)
    {
        Output out;
        demux.feed(in, out.lines, out.chunks);
        return out;
    }
    std::string shown(const Output& out) const
    {
        std::string s;
        for (const LineRecord& l : out.lines)
            s += std::to_string(l.channel) + ":" + std::string(l.prefix) + l.text + "|";
        return s;
    }
    ChannelDemux demux;
};

TEST(ControlByte, SixtyFourValidValuesMatchingTheExamples)
{
    int valid = 0;
    for (int b = 0; b < 256; ++b)
        valid += is_control_byte(static_cast<std::uint8_t>(b));
    EXPECT_EQ(valid, 64);
    EXPECT_EQ(control_byte(1, 4), 0x2D);
    EXPECT_EQ(control_byte(3, 1), 0x60);
    EXPECT_EQ(control_byte(0, 1), 0x00);
    for (std::uint8_t ch = 0; ch < 8; ++ch)
        for (std::uint8_t len = 1; len <= 8; ++len)
            EXPECT_TRUE(is_control_byte(control_byte(ch, len)));
}

TEST_F(Demux, FramingCases)
{
    struct Case {
        const char* what;
        Bytes in;
        std::string lines;
    };
    const Case cases[] = {
        {"framed Core0 line", bytes({0xFF, 0x2D, 0x61, 0x62, 0x0D, 0x0A}), "1:[Core0] ab|"},
        {"plain console line", bytes({0x78, 0x0D, 0x0A}), "0:x|"},
        {"lone LF is an empty line", bytes({0x0A}), "0:|"},
        {"FF FF is one data byte", bytes({0xFF, 0xFF, 0x0A}), "0:\xEF\xBF\xBD|"},
        {"bit 1 set: byte is data, FF dropped", bytes({0xFF, 0x02, 0x41, 0x0A}),
         "0:\x02"
         "A|"},
        {"wrong parity: byte is data", bytes({0xFF, 0x2C, 0x0A}), "0:,|"},
        {"frame on channel 0 is dropped", bytes({0xFF, 0x00, 0x41, 0x42, 0x0A}), "0:B|"},
        {"channel 6 and 7 are dropped", frame(6, text("ab")) + frame(7, text("cd")) + text("\n"), "0:|"},
        {"FF inside a payload is data", frame(1, bytes({0x41, 0xFF, 0x0A})), "1:[Core0] A\xEF\xBF\xBD|"},
        {"several frames make one line", frame(2, text("hel")) + frame(2, text("lo\n")), "2:[Core1] hello|"},
        {"lines leave in line-feed order",
         frame(1, text("one")) + frame(2, text("two\n")) + text("x\n") + frame(1, text("\n")),
         "2:[Core1] two|0:x|1:[Core0] one|"},
        {"escape sequences stripped", text("\x1B[31mred\x1B[0m\r\n"), "0:red|"},
    };
    for (const Case& c : cases) {
        demux = ChannelDemux{};
        EXPECT_EQ(shown(feed(c.in)), c.lines) << c.what;
    }
}

TEST_F(Demux, FrameSplitAcrossReadsIsAssembled)
{
    const Bytes whole = frame(1, text("ab\n"));
    for (std::size_t split = 1; split < whole.size(); ++split) {
        demux = ChannelDemux{};
        std::string s = shown(feed({whole.begin(), whole.begin() + static_cast<long>(split)}));
        s += shown(feed({whole.begin() + static_cast<long>(split), whole.end()}));
        EXPECT_EQ(s, "1:[Core0] ab|") << "split at " << split;
    }
}

TEST_F(Demux, CaptureChannelsGiveChunksNotLines)
{
    demux.set_chip(6);
    const Output out = feed(frame(3, bytes({0x7E, 0x05})) + frame(4, bytes({1, 2, 3})) + frame(5, bytes({0xA5})));
    EXPECT_TRUE(out.lines.empty());
    ASSERT_EQ(out.chunks.size(), 3U);
    EXPECT_EQ(out.chunks[0].name, "BT");
    EXPECT_EQ(out.chunks[0].kind, ChannelKind::FramedCapture);
    EXPECT_EQ(Bytes(out.chunks[0].bytes().begin(), out.chunks[0].bytes().end()), bytes({0x7E, 0x05}));
    EXPECT_EQ(out.chunks[1].name, "SDN");
    EXPECT_EQ(out.chunks[1].channel, 4);
    EXPECT_EQ(out.chunks[2].name, "BT_FW"); // chip 6 has no row of its own for channel 5
    EXPECT_EQ(out.chunks[2].kind, ChannelKind::RecordCapture);
}

TEST_F(Demux, LongLineWithoutLineFeedIsCutAt65536Bytes)
{
    const Bytes run(70000, 'a');
    Output out = feed(run);
    ASSERT_EQ(out.lines.size(), 1U);
    EXPECT_EQ(out.lines[0].text.size(), 65536U);
    out = feed(text("\n"));
    ASSERT_EQ(out.lines.size(), 1U);
    EXPECT_EQ(out.lines[0].text.size(), 70000U - 65536U);
}

TEST_F(Demux, LongLineCutKeepsUtf8CharacterWhole)
{
    for (bool utf8 : {true, false}) {
        demux = ChannelDemux{};
        demux.set_utf8(utf8);
        // 65,534 ASCII bytes then a four-byte character straddling the limit.
        Bytes in(65534, 'a');
        in = in + text("\xF0\x9F\x98\x80") + Bytes(10, 'b');
        Output out = feed(in);
        ASSERT_EQ(out.lines.size(), 1U);
        EXPECT_EQ(out.lines[0].text, std::string(65534, 'a'));
        out = feed(text("\n"));
        ASSERT_EQ(out.lines.size(), 1U);
        EXPECT_EQ(out.lines[0].text, (utf8 ? "\xF0\x9F\x98\x80" : "????") + std::string(10, 'b'));
    }
}

TEST_F(Demux, ForcedCutBacksOffAtMostThreeBytes)
{
    // Continuation bytes only: backing off further would empty the line; the cut stays near the
    // limit and nothing is lost.
    const Bytes run(70000, 0x80);
    const Output out = feed(run);
    ASSERT_EQ(out.lines.size(), 1U);
    std::size_t total = 0;
    Output rest = feed(text("\n"));
    // Every continuation byte becomes one U+FFFD (3 bytes).
    total = out.lines[0].text.size() / 3 + rest.lines[0].text.size() / 3;
    EXPECT_EQ(out.lines[0].text.size() / 3, 65533U);
    EXPECT_EQ(total, 70000U);
}

TEST_F(Demux, LongLineFedInSmallReadsIsCutTheSameWay)
{
    std::size_t cut_lines = 0, length = 0;
    for (int i = 0; i < 700; ++i) {
        const Output out = feed(Bytes(100, 'z'));
        cut_lines += out.lines.size();
        for (const auto& l : out.lines)
            length = l.text.size();
    }
    EXPECT_EQ(cut_lines, 1U);
    EXPECT_EQ(length, 65536U);
}

// A short cut length (the fuzz runs use one) cuts exactly where the program's own does, with
// the same UTF-8 back-off, on the console and on a framed channel, whatever the reads.
TEST(DemuxLineLimit, ShortLimitCutsAndBacksOffLikeTheProgramsOwn)
{
    struct Case {
        const char* what;
        std::string bytes; // placed after ASCII so that the limit falls `lead` bytes into them
        std::size_t lead;
        std::size_t back_off; // how far the cut moves back from the limit
    };
    const Case cases[] = {
        {"ASCII", "", 0, 0},
        {"two-byte character ends at the limit", "\xC3\xA9", 2, 0},
        {"four-byte character straddles the limit", "\xF0\x9F\x98\x80", 2, 2},
        {"continuation bytes only", std::string(13, '\x80'), 3, 3},
    };
    for (const std::size_t limit : {std::size_t{4}, std::size_t{9}, max_line_bytes}) {
        for (const Case& c : cases) {
            // The line without its line feed, which comes in a read of its own: a line feed in
            // the read that passes the limit would keep the line whole.
            const std::string line = std::string(limit - c.lead, 'a') + c.bytes + "tail";
            for (const std::uint8_t channel : {std::uint8_t{0}, std::uint8_t{2}}) {
                const std::string stream = channel == 0 ? line : encode_frames(channel, line, 8);
                const std::string end = channel == 0 ? "\n" : encode_frames(channel, "\n", 8);
                for (const std::size_t read : {std::size_t{1}, std::size_t{7}, stream.size()}) {
                    SCOPED_TRACE(std::string(c.what) + ", limit " + std::to_string(limit) + ", channel " +
                                 std::to_string(channel) + ", reads of " + std::to_string(read));
                    // Without decoding every byte shows as one character: lengths are byte counts.
                    ChannelDemux demux(limit);
                    demux.set_utf8(false);
                    std::vector<LineRecord> lines;
                    std::vector<CaptureChunk> chunks;
                    for (std::size_t at = 0; at < stream.size(); at += read) {
                        const std::string_view piece = std::string_view(stream).substr(at, read);
                        demux.feed({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()}, lines, chunks);
                    }
                    demux.feed({reinterpret_cast<const std::uint8_t*>(end.data()), end.size()}, lines, chunks);
                    // The rest may need further cuts where the limit is short; the last
                    // piece is the one the line feed ends.
                    ASSERT_GE(lines.size(), 2U);
                    EXPECT_EQ(demux.forced_cuts(), lines.size() - 1);
                    EXPECT_EQ(lines[0].text.size(), limit - c.back_off);
                    std::size_t total = 0;
                    for (const LineRecord& l : lines) {
                        EXPECT_LE(l.text.size(), limit);
                        EXPECT_EQ(l.channel, channel);
                        total += l.text.size();
                    }
                    EXPECT_EQ(total, line.size());
                }
            }
        }
    }
}

// Only a line longer than the cut length is cut: one of exactly that length stays whole while
// it waits for its line end in a later read, and that line end adds no empty line.
TEST(DemuxLineLimit, ALineOfExactlyTheLimitWaitsWholeForItsLineEnd)
{
    for (const std::size_t limit : {std::size_t{4}, std::size_t{9}, max_line_bytes}) {
        const std::string line(limit, 'a');
        for (const std::uint8_t channel : {std::uint8_t{0}, std::uint8_t{2}}) {
            const std::string stream = channel == 0 ? line : encode_frames(channel, line, 8);
            for (const std::string_view line_end : {"\n", "\r\n"}) {
                const std::string end = channel == 0 ? std::string(line_end) : encode_frames(channel, line_end, 8);
                for (const std::size_t read : {std::size_t{1}, std::size_t{7}, stream.size()}) {
                    SCOPED_TRACE("limit " + std::to_string(limit) + ", channel " + std::to_string(channel) +
                                 ", line end of " + std::to_string(line_end.size()) + ", reads of " +
                                 std::to_string(read));
                    ChannelDemux demux(limit);
                    std::vector<LineRecord> lines;
                    std::vector<CaptureChunk> chunks;
                    for (std::size_t at = 0; at < stream.size(); at += read) {
                        const std::string_view piece = std::string_view(stream).substr(at, read);
                        demux.feed({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()}, lines, chunks);
                    }
                    EXPECT_TRUE(lines.empty());
                    demux.feed({reinterpret_cast<const std::uint8_t*>(end.data()), end.size()}, lines, chunks);
                    std::vector<std::size_t> lengths;
                    for (const LineRecord& l : lines)
                        lengths.push_back(l.text.size());
                    EXPECT_EQ(lengths, std::vector<std::size_t>{limit});
                    EXPECT_TRUE(!lines.empty() && lines[0].text == line);
                    EXPECT_EQ(demux.forced_cuts(), 0U);
                }
            }
        }
    }
}

TEST_F(Demux, AsciiModeShowsHighBytesAsQuestionMarks)
{
    demux.set_utf8(false);
    EXPECT_EQ(shown(feed(bytes({0xC3, 0xA9, 0x0A}))), "0:??|");
}

TEST_F(Demux, ChipChangeAppliesToPendingLineWhenItEnds)
{
    feed(frame(1, text("half")));
    demux.set_chip(4);
    EXPECT_EQ(shown(feed(frame(1, text("\n")))), "1:[VN4] half|");
}

TEST_F(Demux, ResetForgetsFrameAndPendingLines)
{
    feed(text("lost") + frame(2, text("gone")) + bytes({0xFF, 0x2D, 0x41}));
    demux.reset_dispatcher();
    // The rest of the cut-off frame is read as plain console bytes.
    EXPECT_EQ(shown(feed(text("BC\n") + frame(2, text("\n")))), "0:BC|2:[Core1] |");
    EXPECT_EQ(demux.chip(), 0);
    EXPECT_TRUE(demux.utf8());
}

// The line cutter takes shortcuts for printable lines (one scan for the line end and the
// first byte needing work, blocks of sixteen bytes, a word at a time for frames). Whatever the
// bytes and wherever the reads split them, every line must equal the cleaning of its bytes
// taken whole.
TEST(DemuxLines, EqualTheCleaningOfEachWholeLineWhateverTheSplit)
{
    // Line ends, escapes, UTF-8 pieces and control bytes, mostly ASCII so lines cross the
    // sixteen-byte blocks at every offset.
    const std::string alphabet =
        std::string("aaaaaaaaaaaaaaaaaaaaaaaa \r\r\n\x1B[m\xC3\xA9\x80\x7F\x01\xE2\x82\xAC", 40) + '\0';
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const bool utf8 = round % 2 == 0;
        const bool framed = round % 4 >= 2;
        std::string stream;
        std::array<std::string, 8> raw; // every channel's bytes, in order
        for (int i = 0; i < 300; ++i) {
            std::string line(rng() % 70, 'x');
            for (char& c : line)
                c = alphabet[rng() % alphabet.size()];
            line += rng() % 2 ? "\r\n" : "\n";
            const std::uint8_t channel = framed ? std::array<std::uint8_t, 3>{0, 1, 2}[rng() % 3] : 0;
            raw[channel] += line;
            stream += channel == 0 ? line : encode_frames(channel, line, 1 + rng() % 8);
        }
        std::array<std::vector<std::string>, 8> want;
        for (std::size_t ch = 0; ch < raw.size(); ++ch)
            for (std::size_t start = 0, lf; (lf = raw[ch].find('\n', start)) != std::string::npos; start = lf + 1) {
                const std::string piece = raw[ch].substr(start, lf + 1 - start);
                std::string line(clean_line_room(piece.size()), '\0');
                line.resize(clean_line_into({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()}, utf8,
                                            line.data()));
                want[ch].push_back(std::move(line));
            }

        const std::size_t step = std::array<std::size_t, 5>{1, 7, 16, 333, 1 << 16}[round % 5];
        ChannelDemux demux;
        demux.set_utf8(utf8);
        std::array<std::vector<std::string>, 8> got;
        DemuxOutput out;
        for (std::size_t at = 0; at < stream.size(); at += step) {
            out.clear();
            const std::string_view piece = std::string_view(stream).substr(at, step);
            demux.feed({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()}, out);
            for (const LineView& l : out.lines)
                got[l.channel].emplace_back(l.text);
        }
        for (std::size_t ch = 0; ch < got.size(); ++ch)
            ASSERT_EQ(got[ch], want[ch]) << "round " << round << ", channel " << ch;
    }
}

TEST(TextBlocks, EarlierTextsStayPutWhileLaterOnesNeedNewBlocks)
{
    TextBlocks blocks;
    std::vector<std::string_view> texts;
    for (std::size_t n : {10UL, 5000UL, 3UL, 200000UL, 0UL, 70000UL}) {
        char* room = blocks.room(n);
        std::fill(room, room + n, static_cast<char>('a' + texts.size()));
        texts.push_back(blocks.take(n));
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i], std::string(texts[i].size(), static_cast<char>('a' + i)));
    EXPECT_EQ(texts[3].size(), 200000U);
}

} // namespace
} // namespace kelvo
