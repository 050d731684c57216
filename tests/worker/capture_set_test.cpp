/*
 * Tests how CaptureSet writes channel chunks to files in a directory. Record-capture chunks go
 * into one ".log" file, with a 9-byte time header put before each complete record that starts A5
 * A5. Framed-capture chunks go into one ".bin" file per channel name, with a text stamp put after
 * the last byte of each complete 0x7E frame. Times come from the clock passed at construction, and
 * bytes reach disk at flush(). close_captures() starts new files and drops unfinished state, and
 * each failure turns a capture off with one message that take_infos() hands out.
 */
#include "app/worker/capture_set.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/file_contents.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes read_bytes(const fs::path& path) { return read_file<Bytes>(path); }

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes text(std::string_view s) { return {s.begin(), s.end()}; }

// Every record here has the layout A5 A5, a flag byte (0x08 means a payload follows, 0x00 means
// none), these 8 bytes, then, with the flag, a count n and n four-byte words. So a record without
// payload is 11 bytes.
const Bytes header8{0x10, 0x11, 0xA5, 0x13, 0x14, 0x15, 0x16, 0x17}; // an A5 among them is data

class CaptureSetTest : public ::testing::Test {
protected:
    // 24 November 2026, 17:38:49.521 unless a test moves it: no two fields alike, so a field
    // written in another's place shows.
    LocalTime now{2026, 11, 24, 17, 38, 49, 521};
    TempDir tmp;
    fs::path dir = tmp.path() / "log"; // created by the first capture
    // The clock returns `now` at each call, so a test that changes `now` between chunks changes
    // the time given to the next record or frame that completes.
    CaptureSet set{dir, [this] { return now; }};

    void record(const Bytes& bytes) { set.handle_chunk("BT_FW", ChannelKind::RecordCapture, bytes); }
    void framed(const Bytes& bytes, std::string_view name = "BT")
    {
        set.handle_chunk(name, ChannelKind::FramedCapture, bytes);
    }
    // Flushes first, because handle_chunk alone leaves the bytes unwritten.
    Bytes contents(const std::string& name)
    {
        set.flush();
        return read_bytes(dir / name);
    }

    // The 9-byte time header for `now`: 2026 is 07 EA, of 521 ms (0x209) only 0x09 is kept.
    const Bytes time_header{0x07, 0xEA, 11, 24, 17, 38, 49, 0x09, 0};
    // Follows each complete frame; unlike the time header it keeps the milliseconds whole, 521.
    const Bytes stamp = concat({text(" 11-24#17:38:49.521"), {0x28}});
    // Files are named after the channel and the time of their first write, to the second.
    const std::string record_file = "BT_FW_2026_11_24_173849.log";
    const std::string framed_file = "BT_2026_11_24_173849.bin";
};

struct Case {
    const char* what;
    Bytes input;
    Bytes expected;
};

TEST_F(CaptureSetTest, RecordsGetATimeHeaderAndStrayBytesGoInUnchanged)
{
    const Bytes& H = time_header;
    const Bytes with_n0 = concat({{0xA5, 0xA5, 0x08}, header8, {0x00}});
    const Bytes no_payload = concat({{0xA5, 0xA5, 0x00}, header8});
    // Count 0x02 takes two four-byte words, 1 2 A5 A5 and 5 6 7 8; an A5 A5 inside them is
    // payload, not a new record.
    const Bytes two_words = concat({{0xA5, 0xA5, 0x08}, header8, {0x02}, {1, 2, 0xA5, 0xA5, 5, 6, 7, 8}});
    const Case cases[] = {
        {"payload flag, n = 0", with_n0, concat({H, with_n0})},
        {"payload flag clear", no_payload, concat({H, no_payload})},
        {"two payload words", two_words, concat({H, two_words})},
        {"stray byte", {0x41}, {0x41}},
        {"broken sync", {0xA5, 0x41}, {0xA5, 0x41}},
        {"strays around records", concat({{0x41}, no_payload, {0xA5, 0x42}, with_n0, {0x43}}),
         concat({{0x41}, H, no_payload, {0xA5, 0x42}, H, with_n0, {0x43}})},
        {"unfinished record waits", concat({no_payload, {0xA5, 0xA5, 0x08}}), concat({H, no_payload})},
    };
    // Each case has its own directory and CaptureSet, so no case's file or half record reaches the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir own;
        CaptureSet one{own.path(), [this] { return now; }};
        one.handle_chunk("BT_FW", ChannelKind::RecordCapture, c.input);
        one.flush();
        EXPECT_EQ(read_bytes(own.path() / record_file), c.expected);
        // Stray bytes and a held-back unfinished record cause no message.
        EXPECT_TRUE(one.take_infos().empty());
    }
}

TEST_F(CaptureSetTest, ARecordAcrossChunksCarriesTheTimeItCompleted)
{
    const Bytes rec = concat({{0xA5, 0xA5, 0x08}, header8, {0x01}, {9, 9, 9, 9}});
    // Split after the sync bytes and again inside the 8-byte header; the record completes only
    // with the third chunk.
    record(Bytes(rec.begin(), rec.begin() + 2));
    record(Bytes(rec.begin() + 2, rec.begin() + 12));
    now.second = 9;
    now.millisecond = 999; // only the low byte is kept: 0xE7
    record(Bytes(rec.begin() + 12, rec.end()));
    // The file was created with the first write, at the completion.
    EXPECT_EQ(file_names(dir), std::vector<std::string>{"BT_FW_2026_11_24_173809.log"});
    EXPECT_EQ(contents("BT_FW_2026_11_24_173809.log"), concat({{0x07, 0xEA, 11, 24, 17, 38, 9, 0xE7, 0}, rec}));
}

TEST_F(CaptureSetTest, RecordChunksOfEveryChannelShareOneFile)
{
    record({0x41});
    // The second channel name gets no file of its own: both bytes land in the first file, in
    // arrival order.
    set.handle_chunk("OTHER", ChannelKind::RecordCapture, Bytes{0x42});
    EXPECT_EQ(file_names(dir), std::vector<std::string>{record_file});
    EXPECT_EQ(contents(record_file), (Bytes{0x41, 0x42}));
}

TEST_F(CaptureSetTest, CompleteFramesAreStampedRightAfterTheirLastByte)
{
    const Bytes& S = stamp;
    // The length byte counts the whole frame from its start byte: 2 bytes plus 251 of data make
    // 253, that is 0xFD.
    const Bytes longest = concat({{0x7E, 0xFD}, Bytes(0xFD - 2, 0x7E)}); // a start byte inside is data
    // Length 1 or 2 is no frame and is never stamped. In the fourth case 0x41 after the first
    // frame is a stray byte, and the 7E 7E that end the second frame are its data.
    const Case cases[] = {
        {"one frame", {0x7E, 0x05, 0x31, 0x32, 0x33}, concat({{0x7E, 0x05, 0x31, 0x32, 0x33}, S})},
        {"length 0xFD, the longest", concat({longest, {0x41}}), concat({longest, S, {0x41}})},
        {"length above 0xFD", {0x7E, 0xFE, 0x31, 0x32, 0x33}, {0x7E, 0xFE, 0x31, 0x32, 0x33}},
        {"two frames, one chunk, same stamp",
         {0x7E, 0x03, 0x00, 0x41, 0x7E, 0x04, 0x7E, 0x7E},
         concat({{0x7E, 0x03, 0x00}, S, {0x41, 0x7E, 0x04, 0x7E, 0x7E}, S})},
        {"length 2 then a new start", {0x7E, 0x02, 0x7E, 0x03, 0x41}, concat({{0x7E, 0x02, 0x7E, 0x03, 0x41}, S})},
        {"length 1 abandoned", {0x7E, 0x01, 0x41, 0x42}, {0x7E, 0x01, 0x41, 0x42}},
        {"no frame at all", {0x41}, {0x41}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir own;
        CaptureSet one{own.path(), [this] { return now; }};
        one.handle_chunk("BT", ChannelKind::FramedCapture, c.input);
        one.flush();
        EXPECT_EQ(read_bytes(own.path() / framed_file), c.expected);
    }
}

TEST_F(CaptureSetTest, AFrameAcrossChunksIsStampedWithTheCompletingChunksTime)
{
    framed({0x7E, 0x05, 0x31});
    now.hour = 23;
    now.minute = 59;
    now.second = 58;
    now.millisecond = 7;
    // Unlike an unfinished record, the trailing 0x7E that opens a new frame is written at once;
    // only the stamp waits for completion.
    framed({0x32, 0x33, 0x7E});
    EXPECT_EQ(contents(framed_file),
              concat({{0x7E, 0x05, 0x31, 0x32, 0x33}, text(" 11-24#23:59:58.007"), {0x28}, {0x7E}}));
}

TEST_F(CaptureSetTest, EachFramedNameHasItsOwnFileAndFramingState)
{
    framed({0x7E, 0x04}, "BT");
    framed({0x7E, 0x03, 0x55}, "SDN");
    // BT's frame 7E 04 is completed by 61 62 although an SDN chunk came between.
    framed({0x61, 0x62}, "BT");
    EXPECT_EQ(file_names(dir), (std::vector<std::string>{framed_file, "SDN_2026_11_24_173849.bin"}));
    EXPECT_EQ(contents(framed_file), concat({{0x7E, 0x04, 0x61, 0x62}, stamp}));
    EXPECT_EQ(contents("SDN_2026_11_24_173849.bin"), concat({{0x7E, 0x03, 0x55}, stamp}));
}

TEST_F(CaptureSetTest, BytesReachTheFileAtTheFlush)
{
    framed({0x41});
    EXPECT_EQ(read_bytes(dir / framed_file), Bytes{});
    set.flush();
    EXPECT_EQ(read_bytes(dir / framed_file), Bytes{0x41});
}

TEST_F(CaptureSetTest, ClosedCapturesStartNewFilesAndForgetHalfRecords)
{
    framed({0x7E, 0x05, 0x31});
    // 0x41 is written; A5 A5 00 is a record still short of its 8 header bytes and is held back.
    record({0x41, 0xA5, 0xA5, 0x00});
    // The half frame 7E 05 31 stays in the old file unstamped, and the held half record is
    // dropped.
    set.close_captures();
    // Same second: the next name is numbered. The half frame and half record are gone.
    framed({0x32, 0x33});
    record({0x42});
    now.second = 50;
    // No record chunk comes after this close, so no third ".log" file appears.
    set.close_captures();
    framed({0x43});
    set.flush();
    EXPECT_EQ(file_names(dir), (std::vector<std::string>{"BT_2026_11_24_173849.bin", "BT_2026_11_24_173849_1.bin",
                                                         "BT_2026_11_24_173850.bin", "BT_FW_2026_11_24_173849.log",
                                                         "BT_FW_2026_11_24_173849_1.log"}));
    EXPECT_EQ(read_bytes(dir / "BT_2026_11_24_173849.bin"), (Bytes{0x7E, 0x05, 0x31}));
    EXPECT_EQ(read_bytes(dir / "BT_2026_11_24_173849_1.bin"), (Bytes{0x32, 0x33}));
    EXPECT_EQ(read_bytes(dir / "BT_2026_11_24_173850.bin"), (Bytes{0x43}));
    EXPECT_EQ(read_bytes(dir / "BT_FW_2026_11_24_173849.log"), (Bytes{0x41}));
    EXPECT_EQ(read_bytes(dir / "BT_FW_2026_11_24_173849_1.log"), (Bytes{0x42}));
    EXPECT_TRUE(set.take_infos().empty());
}

TEST_F(CaptureSetTest, ACaptureThatCannotBeCreatedIsOffWithOneTextUntilClosed)
{
    // A regular file where a directory is needed makes every file creation below it fail with "Not
    // a directory".
    std::ofstream(tmp.file("afile")) << "x";
    const fs::path bad = tmp.path() / "afile" / "log";
    CaptureSet broken{bad, [this] { return now; }};
    broken.handle_chunk("BT", ChannelKind::FramedCapture, Bytes{0x7E, 0x03, 0x41});
    broken.handle_chunk("BT", ChannelKind::FramedCapture, Bytes{0x42});
    broken.handle_chunk("BT_FW", ChannelKind::RecordCapture, Bytes{0x41});
    broken.handle_chunk("BT_FW", ChannelKind::RecordCapture, Bytes{0x41});
    broken.flush();
    // Each capture reports once, however many chunks it gets while off.
    EXPECT_EQ(broken.take_infos(),
              (std::vector<std::string>{
                  "BT capture off: can't create " + (bad / framed_file).string() + ": Not a directory",
                  "BT capture off: can't create " + (bad / record_file).string() + ": Not a directory"}));
    EXPECT_TRUE(broken.take_infos().empty());

    broken.close_captures(); // tries again, and says so again
    broken.handle_chunk("BT", ChannelKind::FramedCapture, Bytes{0x42});
    EXPECT_EQ(broken.take_infos().size(), 1U);
}

// A disk that fills while a capture runs turns that capture off with one text, whether the
// bytes fail while a chunk is written or at the flush after the batch; its file ends after its
// last whole record or stamped frame, and nothing more is written to it until it is closed.
TEST_F(CaptureSetTest, AFullDiskTurnsTheCaptureOffAtItsLastWholeRecord)
{
    const Bytes frame = {0x7E, 0x05, 0x31, 0x32, 0x33};
    const Bytes no_payload = concat({{0xA5, 0xA5, 0x00}, header8});
    const auto repeated = [](const Bytes& bytes, int times) {
        Bytes out;
        for (int i = 0; i < times; ++i)
            out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    };
    struct FullCase {
        const char* what;
        std::function<void(int times)> feed;
        std::string file;
        std::size_t whole; // bytes of one record or frame in the file
    };
    const FullCase cases[] = {
        {"records", [&](int times) { record(repeated(no_payload, times)); }, record_file, 9 + 11},
        {"frames", [&](int times) { framed(repeated(frame, times)); }, framed_file, 5 + 20},
    };
    for (const FullCase& c : cases) {
        for (const int times : {1000, 10}) { // past the buffer while writing, or at the flush
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(times));
            // Closing turns both captures back on, and removing the directory makes each round
            // start from new, empty files.
            set.close_captures();
            fs::remove_all(dir);
            {
                // Records: 5 × 20 + 10 = 110 bytes allowed, 100 kept. Frames: 5 × 25 + 10 = 135
                // bytes allowed, 125 kept.
                const FileSizeLimit full(5 * c.whole + 10); // five whole ones and a torn sixth
                ASSERT_TRUE(full.ok());
                c.feed(times);
                set.flush();
                // A chunk after the failure must neither write nor add a second message.
                c.feed(1);
                set.flush();
            }
            EXPECT_EQ(set.take_infos(), std::vector<std::string>{"BT capture off: can't write " +
                                                                 (dir / c.file).string() + ": File too large"});
            EXPECT_EQ(fs::file_size(dir / c.file), 5 * c.whole);
            c.feed(1); // still off, and quiet, until closed
            set.flush();
            EXPECT_EQ(fs::file_size(dir / c.file), 5 * c.whole);
            EXPECT_TRUE(set.take_infos().empty());
        }
    }
}

TEST_F(CaptureSetTest, OneHundredTakenNamesSwitchTheCaptureOff)
{
    fs::create_directories(dir);
    std::ofstream(dir / framed_file) << "old";
    for (int i = 1; i < 100; ++i)
        std::ofstream(dir / ("BT_2026_11_24_173849_" + std::to_string(i) + ".bin")) << "old";
    framed({0x41});
    framed({0x42});
    // The base name and _1 to _99 are taken; this message gives the bare file name, and the second
    // chunk adds no message.
    EXPECT_EQ(set.take_infos(), std::vector<std::string>{"BT capture off: can't create BT_2026_11_24_173849.bin: 100 "
                                                         "files with this name already exist"});
    // A taken name is never written to.
    EXPECT_EQ(read_bytes(dir / framed_file), text("old"));
}

} // namespace
} // namespace kelvo
