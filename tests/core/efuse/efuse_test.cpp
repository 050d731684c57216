/*
 * Tests the eFuse helpers and the EfuseJob that programs and reads a chip's eFuse map over a
 * line-based link. The plain functions turn a chip into a map size and row labels, parse hex bytes
 * and EFUSE[...] rows, and summarize or range-check a program. EfuseJob is driven only through
 * step(), which takes the board's lines and the current time in milliseconds, and
 * program_result(), which reports a port event. It answers through an EfuseJobOutput, here
 * RecordingOutput, which keeps every call so the tests can check what was sent and shown. A
 * program sends each chunk line, waits for its echo and an OK, paces the next, then reads the map
 * back and compares it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/efuse/efuse_job.hpp"
#include "core/efuse/efuse_layout.hpp"
#include "core/efuse/efuse_row.hpp"

namespace kelvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Only chips 2 to 11 have a map here; 0, 1 and 12 give size 0. There is one label per 16-byte row,
// the row offset in upper-case hex after 0x, so 1024 bytes give 64 labels ending at 0x3F0 and 512
// give 32 ending at 0x1F0. A cell with no value shows empty, and a byte shows as two upper-case
// hex digits.
TEST(EfuseLayout, MapSizesAndLabels)
{
    EXPECT_EQ(efuse_map_size(0), 0U);
    EXPECT_EQ(efuse_map_size(1), 0U);
    EXPECT_EQ(efuse_map_size(12), 0U);
    EXPECT_EQ(efuse_map_size(2), 512U);
    for (ChipId chip = 3; chip <= 11; ++chip)
        EXPECT_EQ(efuse_map_size(chip), 1024U);
    const auto labels = efuse_row_labels(1024);
    ASSERT_EQ(labels.size(), 64U);
    EXPECT_EQ(labels[0], "0x0");
    EXPECT_EQ(labels[1], "0x10");
    EXPECT_EQ(labels[10], "0xA0");
    EXPECT_EQ(labels[63], "0x3F0");
    EXPECT_EQ(efuse_row_labels(512).back(), "0x1F0");
    EXPECT_TRUE(efuse_row_labels(0).empty());
    EXPECT_EQ(efuse_cell_text(std::nullopt), "");
    EXPECT_EQ(efuse_cell_text(0x0A), "0A");
    EXPECT_EQ(efuse_cell_text(0xFF), "FF");
}

// next_hex_byte takes one token: an optional plus, then hex digits whose value fits a byte, with
// leading zeros allowed, so 000FF is 0xFF but 100 is 256 and fails. A 0x prefix, a bare plus,
// empty text and an overlong digit run all give nothing. parse_hex_row splits on spaces and tabs,
// gives an empty row for empty text, and fails whole on one bad token.
TEST(EfuseRow, HexBytes)
{
    EXPECT_EQ(next_hex_byte("ff"), 0xFF);
    EXPECT_EQ(next_hex_byte("+0A"), 0x0A);
    EXPECT_EQ(next_hex_byte("000FF"), 0xFF);
    EXPECT_EQ(next_hex_byte("100"), std::nullopt);
    EXPECT_EQ(next_hex_byte("+"), std::nullopt);
    EXPECT_EQ(next_hex_byte(""), std::nullopt);
    EXPECT_EQ(next_hex_byte("0x1"), std::nullopt);
    EXPECT_EQ(next_hex_byte("fffffffffffffffffffff"), std::nullopt);
    EXPECT_EQ(parse_hex_row(" 00 11\t22 "), (Bytes{0x00, 0x11, 0x22}));
    EXPECT_EQ(parse_hex_row(""), Bytes{});
    EXPECT_EQ(parse_hex_row("00 1G"), std::nullopt);
}

// A row needs the upper-case EFUSE[ tag, which may follow a prefix such as [Core0]. Then comes a
// hex offset that may carry spaces or a plus but no 0x, then a closing bracket and a colon, then
// one to 16 hex bytes. Seventeen bytes, no bytes, a missing bracket or colon, a bad byte, a
// lower-case tag or an offset of 2^64 each reject the whole line.
TEST(EfuseRow, MapRowLines)
{
    struct Case {
        const char* line;
        std::optional<std::uint64_t> offset;
        Bytes bytes;
    };
    const Case cases[] = {
        {"EFUSE[1F0]: 00 11 22", 0x1F0, {0x00, 0x11, 0x22}},
        {"[Core0] EFUSE[ 000 ] :ff", 0, {0xFF}},
        {"EFUSE[+10]: 1 2 3 4 5 6 7 8 9 a b c d e f 10", 0x10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"EFUSE[10]: 1 2 3 4 5 6 7 8 9 a b c d e f 10 11", std::nullopt, {}}, // 17 bytes
        {"EFUSE[10]:", std::nullopt, {}},
        {"EFUSE[0x10]: 00", std::nullopt, {}},
        {"EFUSE[10] 00", std::nullopt, {}},
        {"EFUSE[10: 00", std::nullopt, {}},
        {"EFUSE[10]: 00 zz", std::nullopt, {}},
        {"efuse[10]: 00", std::nullopt, {}},
        {"EFUSE[10000000000000000]: 00", std::nullopt, {}}, // 2^64
    };
    for (const Case& c : cases) {
        const auto row = parse_efuse_row(c.line);
        // ASSERT ends the loop on a mismatch, so a row parsed where none was wanted never reaches
        // the dereference of c.offset below.
        ASSERT_EQ(row.has_value(), c.offset.has_value()) << c.line;
        if (row) {
            EXPECT_EQ(row->offset, *c.offset) << c.line;
            EXPECT_EQ(row->bytes, c.bytes) << c.line;
        }
    }
}

// The summary prints the last acknowledged offset in at least three hex digits, so 0x10 reads
// 0x010 while 0x1230 keeps four. efuse_range_differs compares the range of the last argument's
// length, here 4, from a chunk's offset, cut at the end of wanted. So the chunk at 4 only covers
// bytes 4 and 5. A read-back too short for the range differs; a chunk without a line, or one
// starting past wanted, does not.
TEST(EfuseProgram, SummaryAndRangeCheck)
{
    EfuseProgram program;
    EXPECT_EQ(efuse_program_summary(program), "nothing written");
    program.acknowledged = 2;
    program.last_acknowledged_offset = 0x10;
    EXPECT_EQ(efuse_program_summary(program), "2 chunk(s) written, last at 0x010");
    program.last_acknowledged_offset = 0x1230;
    EXPECT_EQ(efuse_program_summary(program), "2 chunk(s) written, last at 0x1230");

    const Bytes wanted{1, 2, 3, 4, 5, 6};
    const EfuseChunk chunk{"W", 4};
    EXPECT_FALSE(efuse_range_differs({1, 2, 3, 4, 5, 6}, chunk, wanted, 4)); // cut at the map's end
    EXPECT_TRUE(efuse_range_differs({1, 2, 3, 4, 5, 7}, chunk, wanted, 4));
    EXPECT_TRUE(efuse_range_differs({1, 2, 3, 4, 5}, chunk, wanted, 4)); // reaches past the read-back
    EXPECT_FALSE(efuse_range_differs({0, 0, 0, 0, 0, 0}, EfuseChunk{std::nullopt, 0}, wanted, 4));
    EXPECT_FALSE(efuse_range_differs({1}, EfuseChunk{"W", 99}, wanted, 4));
}

// Records what the job asks of the window and the worker.
struct RecordingOutput : EfuseJobOutput {
    // Each tracked line with the echo id the job gave it, in sending order.
    std::vector<std::pair<std::string, std::uint64_t>> tracked;
    std::vector<std::string> lines;
    // A failure's text is marked "failure: ".
    std::vector<std::string> statuses;       // status line alone
    std::vector<std::string> efuse_statuses; // status line and page
    // Start values that no call in these tests gives: 99 for the size, true for busy and
    // programming, -1 for progress. A test can then tell the job set them, as the layout call does
    // when it turns busy and programming off.
    std::size_t map_size = 99;
    std::vector<std::string> labels;
    std::vector<std::string> cells;
    int maps_shown = 0;
    bool busy = true;
    bool programming = true;
    float progress = -1;

    void send_tracked(const std::string& line, std::uint64_t id) override { tracked.emplace_back(line, id); }
    void send_line(const std::string& line) override { lines.push_back(line); }
    void show_status(const std::string& text) override { statuses.push_back(text); }
    void show_failure(const std::string& text) override { statuses.push_back("failure: " + text); }
    void show_efuse_status(const std::string& text) override { efuse_statuses.push_back(text); }
    void show_efuse_failure(const std::string& text) override { efuse_statuses.push_back("failure: " + text); }
    void show_layout(std::size_t size, const std::vector<std::string>& row_labels) override
    {
        map_size = size;
        labels = row_labels;
    }
    void show_map(const std::vector<std::string>& texts) override
    {
        cells = texts;
        ++maps_shown;
    }
    void set_busy(bool on) override { busy = on; }
    void set_programming(bool on) override { programming = on; }
    void set_progress(float p) override { progress = p; }
};

// The line the tests feed back as the echo of tracked line id. It is built with an explicit length
// so that its leading NUL is kept.
std::string echo(std::uint64_t id) { return std::string("\0SENT:", 6) + std::to_string(id); }

// A full map read-back, 16 bytes a row, every byte `fill` except those in `patch`.
std::vector<std::string> map_rows(std::size_t size, std::uint8_t fill,
                                  std::vector<std::pair<std::size_t, std::uint8_t>> patch = {})
{
    Bytes bytes(size, fill);
    for (auto [at, value] : patch)
        bytes[at] = value;
    std::vector<std::string> rows;
    // Each row reads 16 bytes from offset, so size is taken in whole rows: 512 gives 32 rows.
    for (std::size_t offset = 0; offset < size; offset += 16) {
        char head[48];
        // Offsets print as at least three upper-case hex digits after a [Core0] prefix, the form
        // parse_efuse_row accepts.
        std::snprintf(head, sizeof head, "[Core0] EFUSE[%03zX]:", offset);
        std::string row = head;
        for (std::size_t i = 0; i < 16; ++i) {
            char b[12];
            std::snprintf(b, sizeof b, " %02X", bytes[offset + i]);
            row += b;
        }
        rows.push_back(row);
    }
    return rows;
}

class EfuseJobTest : public ::testing::Test {
protected:
    // Every test starts from chip 2, so the map is 512 bytes in 32 rows.
    EfuseJobTest() { job.layout_for_chip(2); }

    // Four 16-byte chunks cover 0x00 to 0x4F, but only the two at 0x10 and 0x40 carry a line;
    // wanted holds value in those two ranges and 0 elsewhere. Only the two lines are ever tracked,
    // so the counts below say 2 command(s).
    EfuseProgram two_chunk_program(std::uint8_t value = 0xAB)
    {
        EfuseProgram program;
        program.chunk_size = 16;
        program.wanted = Bytes(512, 0);
        for (std::size_t i = 0x10; i < 0x20; ++i)
            program.wanted[i] = value;
        for (std::size_t i = 0x40; i < 0x50; ++i)
            program.wanted[i] = value;
        program.chunks = {{std::nullopt, 0x00}, {"AT+OTP=W 10", 0x10}, {std::nullopt, 0x30}, {"AT+OTP=W 40", 0x40}};
        return program;
    }

    // out is declared before job, so it is built first and can be handed to job's constructor.
    RecordingOutput out;
    EfuseJob job{out};
};

// Each layout call shows the layout and an empty grid with one cell per byte, and clears busy and
// programming. Three calls make maps_shown 3, and chip 0 leaves no rows or cells. No status text
// is shown.
TEST_F(EfuseJobTest, LayoutPerChip)
{
    EXPECT_EQ(out.map_size, 512U);
    EXPECT_EQ(out.labels.size(), 32U);
    EXPECT_EQ(out.labels.back(), "0x1F0");
    EXPECT_EQ(out.cells, std::vector<std::string>(512, ""));
    EXPECT_EQ(out.maps_shown, 1);
    EXPECT_FALSE(out.busy);
    EXPECT_FALSE(out.programming);
    job.layout_for_chip(4);
    EXPECT_EQ(out.labels.size(), 64U);
    EXPECT_EQ(out.cells.size(), 1024U);
    job.layout_for_chip(0);
    EXPECT_EQ(out.map_size, 0U);
    EXPECT_TRUE(out.labels.empty());
    EXPECT_TRUE(out.cells.empty());
    EXPECT_EQ(out.maps_shown, 3);
    EXPECT_TRUE(out.statuses.empty());
    EXPECT_TRUE(out.efuse_statuses.empty());
}

// With nothing started, replies, rows, echoes and a port event change nothing: nothing is sent or
// shown, and the grid keeps its one showing with empty cells.
TEST_F(EfuseJobTest, IdleJobIgnoresRepliesAndRows)
{
    job.step({"OK", "ERROR 5", "EFUSE[000]: 00 11", echo(EfuseJob::first_echo_id)}, 100000);
    job.program_result("port lost");
    EXPECT_TRUE(out.tracked.empty());
    EXPECT_TRUE(out.lines.empty());
    EXPECT_TRUE(out.statuses.empty());
    EXPECT_TRUE(out.efuse_statuses.empty());
    EXPECT_EQ(out.maps_shown, 1);
    EXPECT_EQ(out.cells[0], "");
}

// Trace: the step at 1000 sends chunk 0x10 with the first echo id, the second of four chunks, so
// progress is 0.25. Its OK comes at 1020, but the next line waits until 1200. After that line's
// echo and OK, the step at 1400 sends AT+OTP=RMAP with progress 1. A read-back matching wanted
// then ends the job, fills the grid and keeps the map. Two ids were used, so the next is
// first_echo_id + 2.
TEST_F(EfuseJobTest, ProgramWritesEachLineAfterItsEchoThenReadsBack)
{
    ASSERT_TRUE(job.start_program(two_chunk_program(), 1000));
    job.step({}, 1000);
    ASSERT_EQ(out.tracked.size(), 1U);
    EXPECT_EQ(out.tracked[0].first, "AT+OTP=W 10");
    EXPECT_EQ(out.tracked[0].second, EfuseJob::first_echo_id);
    EXPECT_FLOAT_EQ(out.progress, 0.25F);

    // An "OK" before the echo was printed before the line went out: it does not count.
    job.step({"[Core0] OK"}, 1010);
    // The OK after the echo acknowledges chunk 0x10.
    job.step({echo(EfuseJob::first_echo_id), "[Core0] OK"}, 1020);
    // Paced 200 ms after the first line was sent.
    job.step({}, 1199);
    EXPECT_EQ(out.tracked.size(), 1U);
    job.step({}, 1200);
    ASSERT_EQ(out.tracked.size(), 2U);
    EXPECT_EQ(out.tracked[1], std::make_pair(std::string("AT+OTP=W 40"), EfuseJob::first_echo_id + 1));
    job.step({echo(EfuseJob::first_echo_id + 1), " OK "}, 1300);
    job.step({}, 1400);
    EXPECT_EQ(out.statuses.back(), "eFuse Program: 2 command(s) written; reading back...");
    EXPECT_EQ(out.lines, std::vector<std::string>{"AT+OTP=RMAP"});
    EXPECT_FLOAT_EQ(out.progress, 1.0F);
    // busy stays on through the read-back even though programming has ended.
    EXPECT_TRUE(out.busy);
    EXPECT_FALSE(job.programming());
    EXPECT_TRUE(job.reading_back());

    std::vector<std::pair<std::size_t, std::uint8_t>> patch;
    for (std::size_t i = 0x10; i < 0x20; ++i)
        patch.emplace_back(i, 0xAB);
    for (std::size_t i = 0x40; i < 0x50; ++i)
        patch.emplace_back(i, 0xAB);
    job.step(map_rows(512, 0, patch), 1500);
    EXPECT_EQ(out.efuse_statuses.back(), "eFuse Program done: 2 command(s) written and read back OK");
    EXPECT_FALSE(out.busy);
    EXPECT_EQ(out.cells[0x10], "AB");
    EXPECT_EQ(out.cells[0], "00");
    ASSERT_TRUE(job.last_map_read());
    EXPECT_EQ(job.last_map_read()->size(), 512U);
    EXPECT_EQ(job.next_echo_id(), EfuseJob::first_echo_id + 2);
}

// With an all-zero read-back both chunks differ; the failure counts both and names the lower
// offset, 0x010.
TEST_F(EfuseJobTest, ReadBackThatDiffersNamesTheFirstChunk)
{
    ASSERT_TRUE(job.start_program(two_chunk_program(), 0));
    job.step({}, 0);
    job.step({echo(EfuseJob::first_echo_id), "OK"}, 10);
    job.step({}, 200);
    job.step({echo(EfuseJob::first_echo_id + 1), "OK"}, 210);
    job.step({}, 400);
    job.step(map_rows(512, 0), 500);
    EXPECT_EQ(out.efuse_statuses.back(),
              "failure: eFuse Program: 2 command(s) sent, but the read-back differs in 2 chunk(s), first at 0x010");
}

// An ERROR reply after the echo stops the program at once, while a line that is neither OK nor
// ERROR is passed over. The quoted reply loses its [Core0] prefix, and since nothing was
// acknowledged the summary says nothing written.
TEST_F(EfuseJobTest, ErrorReplyStopsTheProgram)
{
    ASSERT_TRUE(job.start_program(two_chunk_program(), 0));
    job.step({}, 0);
    job.step({echo(EfuseJob::first_echo_id), "something else", "[Core0] ERROR: locked"}, 10);
    EXPECT_EQ(out.efuse_statuses.back(),
              "failure: eFuse Program stopped at 0x010: the board replied \"ERROR: locked\"; nothing written");
    EXPECT_FALSE(out.busy);
    EXPECT_FALSE(out.programming);
    EXPECT_FALSE(job.programming());
}

// The second line goes out at 200. With no echo or reply, 3199 is still within the 3000 ms wait
// and 3200 ends it, naming the unanswered chunk 0x040 and the one chunk already written.
TEST_F(EfuseJobTest, NoReplyWithinThreeSeconds)
{
    ASSERT_TRUE(job.start_program(two_chunk_program(), 0));
    job.step({}, 0);
    job.step({echo(EfuseJob::first_echo_id), "OK"}, 10);
    job.step({}, 200);
    job.step({}, 3199);
    EXPECT_FALSE(out.efuse_statuses.size());
    job.step({}, 3200);
    EXPECT_EQ(out.efuse_statuses.back(),
              "failure: eFuse Program stopped at 0x040: no reply within 3 s; 1 chunk(s) written, last at 0x010");
}

// A port event during the writes names the chunk sent but not acknowledged; during the read-back
// that follows them, it keeps the count written. The second run goes on from the ids the first
// used, so each echo is built from next_echo_id() - 1, the id of the line just sent.
TEST_F(EfuseJobTest, PortEventsStopAProgramOrItsReadBack)
{
    ASSERT_TRUE(job.start_program(two_chunk_program(), 0));
    job.step({}, 0);
    job.program_result("port lost");
    EXPECT_EQ(out.efuse_statuses.back(),
              "failure: eFuse Program stopped (port lost): nothing written; 0x010 was sent but not acknowledged");
    EXPECT_FALSE(out.busy);

    ASSERT_TRUE(job.start_program(two_chunk_program(), 0));
    job.step({}, 0);
    job.step({echo(job.next_echo_id() - 1), "OK"}, 10);
    job.step({}, 200);
    job.step({echo(job.next_echo_id() - 1), "OK"}, 210);
    job.step({}, 400);
    ASSERT_TRUE(job.reading_back());
    job.program_result("port closed");
    EXPECT_EQ(out.efuse_statuses.back(),
              "failure: eFuse Program: 2 command(s) written; read-back stopped (port closed)");
    EXPECT_FALSE(job.reading_back());
}

// A plain read sends the map request at once, with no step needed. Each row received moves the
// deadline, so rows a second apart never time out, and after the last row the grid shows the map.
// A second read gets one row at 40000 and times out at 44000. It keeps the earlier grid and leaves
// no last map.
TEST_F(EfuseJobTest, PlainMapReadCompletesOrTimesOut)
{
    ASSERT_TRUE(job.start_map_read(0));
    EXPECT_EQ(out.lines, std::vector<std::string>{"AT+OTP=RMAP"});
    auto rows = map_rows(512, 0x5A);
    // Each further 16 bytes move the deadline: 31 rows over 31 s never time out.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        job.step({rows[i]}, 1000 * (i + 1));
    EXPECT_TRUE(job.reading_back());
    job.step({rows.back()}, 32000);
    EXPECT_EQ(out.statuses.back(), "eFuse map read (512 bytes)");
    EXPECT_EQ(out.cells[511], "5A");

    ASSERT_TRUE(job.start_map_read(40000));
    job.step({rows[0]}, 40000);
    job.step({}, 43999);
    EXPECT_TRUE(job.reading_back());
    job.step({}, 44000);
    EXPECT_EQ(out.statuses.back(), "failure: eFuse read timed out (incomplete map; grid unchanged)");
    EXPECT_FALSE(job.last_map_read());
    EXPECT_EQ(out.cells[511], "5A"); // grid unchanged
    // A plain read stopped by a port event ends without a text.
    const auto said = out.efuse_statuses.size();
    ASSERT_TRUE(job.start_map_read(50000));
    job.program_result("port lost");
    EXPECT_EQ(out.efuse_statuses.size(), said);
}

// Chip 12 has no map, so neither a read nor a program starts.
TEST_F(EfuseJobTest, ChipWithoutMapStartsNothing)
{
    job.layout_for_chip(12);
    EXPECT_FALSE(job.start_map_read(0));
    EXPECT_FALSE(job.start_program(two_chunk_program(), 0));
}

} // namespace
} // namespace kelvo
