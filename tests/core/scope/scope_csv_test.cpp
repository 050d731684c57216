#include "core/scope/scope_csv.hpp"
#include "core/scope/scope_csv_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sys/stat.h>

#include "tests/support/file_contents.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/time_zone_override.hpp"

namespace kelvo {
namespace {

// 2026-03-03 09:15:02.007 UTC.
constexpr double morning_ms = 1772529302007.0;

TEST(ScopeCsv, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {{"sine=", "sine="},           {"a,b", "\"a,b\""},   {"say \"hi\"", "\"say \"\"hi\"\"\""},
                          {"cr\r", "\"cr\r\""},         {"lf\n", "\"lf\n\""}, {"", ""},
                          {"semi;colon", "semi;colon"}, {"\"", "\"\"\"\""}};
    for (const Case& c : cases)
        EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

TEST(ScopeCsv, LinesEndWithACommaAndCrLf)
{
    EXPECT_EQ(scope_csv_header("Time", {"sine=", "a,b"}), "Time,sine=,\"a,b\",\r\n");
    EXPECT_EQ(scope_csv_header("t=", {}), "t=,\r\n");
    std::string row;
    append_scope_csv_time_row(row, "09:15:02:007", 3, 2, -15);
    EXPECT_EQ(row, "09:15:02:007,,,-15,\r\n");
    row.clear();
    append_scope_csv_time_row(row, "", 3, 1, 4);
    EXPECT_EQ(row, ",,4,,\r\n");
    row.clear();
    append_scope_csv_x_row(row, -3, {std::nullopt, 8, std::nullopt});
    EXPECT_EQ(row, "-3,,8,,\r\n");
    EXPECT_EQ(scope_csv_file_name(LocalTime{2026, 3, 4, 5, 6, 7, 0}), "data_2026_03_04_050607.csv");
}

class ScopeCsvWriterTest : public ::testing::Test {
protected:
    TimeZoneOverride utc;
    TempDir dir;
    std::filesystem::path path = dir.path() / "data.csv";
    ScopeCsvWriter csv;
};

TEST_F(ScopeCsvWriterTest, TimeRowsPutTheValueInTheSeriesColumn)
{
    ASSERT_EQ(csv.open(path, scope_csv_header("Time", {"a=", "b=", "c="}), 3), std::nullopt);
    EXPECT_EQ(read_file(path), "Time,a=,b=,c=,\r\n"); // the header is flushed at once
    EXPECT_EQ(csv.record({2, -15, morning_ms, 0}, false), std::nullopt);
    EXPECT_EQ(csv.record({0, 1, morning_ms + 1000, 0}, false), std::nullopt);
    EXPECT_EQ(csv.record({7, 1, morning_ms, 0}, false), std::nullopt); // a column the file does not have
    // Rows of one read share an instant; the next instants may fall in the same second.
    EXPECT_EQ(csv.record({1, 2, morning_ms + 1000, 0}, false), std::nullopt);
    EXPECT_EQ(csv.record({1, 3, morning_ms + 1001, 0}, false), std::nullopt);
    EXPECT_EQ(csv.record({1, 4, morning_ms + 1000, 0}, false), std::nullopt);
    EXPECT_EQ(csv.close(), std::nullopt);
    EXPECT_FALSE(csv.is_open());
    EXPECT_EQ(read_file(path), "Time,a=,b=,c=,\r\n09:15:02:007,,,-15,\r\n09:15:03:007,1,,,\r\n09:15:03:007,,2,,\r\n"
                               "09:15:03:008,,3,,\r\n09:15:03:007,,4,,\r\n");
}

// The time text for instants that are not whole milliseconds after 1970 or no date at all,
// and a row too wide for the writer's in-place row: all must read as the general row would.
TEST_F(ScopeCsvWriterTest, TimeRowsOfOddInstantsAndWideFiles)
{
    struct Case {
        double time_ms;
        std::size_t columns;
        std::size_t series;
        std::int64_t value;
        std::string row;
    };
    const std::string wide_tail(200, ',');
    const Case cases[] = {
        {morning_ms + 0.75, 2, 1, 4, "09:15:02:007,,4,\r\n"},
        {-1.0, 1, 0, 5, "23:59:59:999,5,\r\n"},
        {-0.25, 1, 0, 5, "23:59:59:999,5,\r\n"},
        {std::nan(""), 2, 0, -9223372036854775807LL - 1, ",-9223372036854775808,,\r\n"},
        // No date: the time field stays empty rather than showing a made-up time.
        {std::numeric_limits<double>::infinity(), 1, 0, 5, ",5,\r\n"},
        {1e300, 1, 0, 5, ",5,\r\n"},
        {-1e19, 1, 0, 5, ",5,\r\n"},
        {morning_ms, 200, 0, 6, "09:15:02:007,6" + wide_tail + "\r\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(csv.open(path, "h,\r\n", c.columns), std::nullopt);
        EXPECT_EQ(csv.record({c.series, c.value, c.time_ms, 0}, false), std::nullopt);
        EXPECT_EQ(csv.close(), std::nullopt);
        EXPECT_EQ(read_file(path), "h,\r\n" + c.row) << c.time_ms << " in " << c.columns << " columns";
    }
}

// Time rows of files narrow and wide, many more than the file's buffer holds, so that rows
// meet a full buffer as well as the flush every 200 rows: the file reads as the general row
// would put them, and after the 200th row it holds all 200.
TEST_F(ScopeCsvWriterTest, TimeRowsReadAsTheGeneralRowInFilesOfEveryWidth)
{
    const std::int64_t values[] = {0, -7, 42, -1000, 987654, INT64_MIN, INT64_MAX};
    for (const std::size_t columns : {1UL, 6UL, 30UL, 31UL, 40UL, 200UL}) {
        SCOPED_TRACE(columns);
        ASSERT_EQ(csv.open(path, "h,\r\n", columns), std::nullopt);
        std::string expected = "h,\r\n";
        for (int i = 0; i < 450; ++i) {
            const ScopeSample sample{(static_cast<std::size_t>(i) * 7) % columns, values[i % 7], morning_ms + i / 10,
                                     0};
            ASSERT_EQ(csv.record(sample, false), std::nullopt);
            char time[16];
            std::snprintf(time, sizeof time, "09:15:02:%03d", 7 + i / 10);
            append_scope_csv_time_row(expected, time, columns, sample.series, sample.value);
            if (i == 199) {
                EXPECT_EQ(read_file(path), expected);
            }
        }
        ASSERT_EQ(csv.close(), std::nullopt);
        EXPECT_EQ(read_file(path), expected);
    }
}

// Rows put together in the file's buffer run up to its end at every byte: rows of one
// length but for `longer` of them one byte longer meet the end at a byte further each time.
// The value in the first column and in the last, where the runs of commas before it and after
// it are longest. Under AddressSanitizer this also shows that nothing is put past the buffer.
TEST_F(ScopeCsvWriterTest, TimeRowsMeetTheEndOfTheBufferAtEveryByte)
{
    for (const std::size_t columns : {31UL, 40UL}) {
        std::string short_row;
        append_scope_csv_time_row(short_row, "09:15:02:007", columns, 0, 5);
        for (const std::size_t series : {std::size_t{0}, columns - 1}) {
            SCOPED_TRACE(testing::Message() << "column " << series << " of " << columns);
            for (std::size_t longer = 0; longer <= short_row.size(); ++longer) {
                ASSERT_EQ(csv.open(path, "h,\r\n", columns), std::nullopt);
                std::string expected = "h,\r\n";
                for (std::size_t i = 0; i < ScopeCsvWriter::rows_per_flush; ++i) {
                    const ScopeSample sample{series, i < longer ? 10 : 5, morning_ms, 0};
                    ASSERT_EQ(csv.record(sample, false), std::nullopt);
                    append_scope_csv_time_row(expected, "09:15:02:007", columns, series, sample.value);
                }
                ASSERT_GT(expected.size(), BufferedFile::buffer_size);
                EXPECT_EQ(read_file(path), expected) << longer << " longer rows";
            }
        }
    }
}

// A disk that fills while rows are written: the row that hits it returns the error's text
// and closes the file, which ends after its last whole row, whether the rows ran into the
// flush every 200 rows or into a full buffer first.
TEST_F(ScopeCsvWriterTest, AFullDiskClosesTheFileAfterItsLastWholeRow)
{
    struct Case {
        std::size_t columns;
        int failing_row; // the first row that does not reach the file's buffer
    };
    // Rows of 17 bytes meet the flush at the 200th; the 147th of 56 bytes finds the 8 KiB
    // buffer full.
    const Case cases[] = {{1, 200}, {40, 147}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        ASSERT_EQ(csv.open(path, "h,\r\n", c.columns), std::nullopt);
        std::string row;
        append_scope_csv_time_row(row, "09:15:02:007", c.columns, 0, 5);
        std::optional<Failure> error;
        int rows = 0;
        {
            const FileSizeLimit full(1000);
            ASSERT_TRUE(full.ok());
            while (!error && rows < 1000) {
                error = csv.record({0, 5, morning_ms, 0}, false);
                ++rows;
            }
        }
        EXPECT_EQ(error, Failure{"File too large"});
        EXPECT_EQ(rows, c.failing_row);
        EXPECT_FALSE(csv.is_open());
        const std::size_t whole_rows = (1000 - 4) / row.size();
        std::string expected = "h,\r\n";
        for (std::size_t i = 0; i < whole_rows; ++i)
            expected += row;
        EXPECT_EQ(read_file(path), expected);
        EXPECT_EQ(csv.record({0, 5, morning_ms, 0}, false), std::nullopt); // nothing more is written
        EXPECT_EQ(csv.close(), std::nullopt);
        EXPECT_EQ(read_file(path), expected);
    }
}

TEST_F(ScopeCsvWriterTest, XRowsCollectOneXValueAndAreWrittenWhenItChangesOrOnClose)
{
    ASSERT_EQ(csv.open(path, scope_csv_header("t=", {"a=", "b="}), 2), std::nullopt);
    EXPECT_EQ(csv.record({0, 1, 0, 10}, true), std::nullopt);
    EXPECT_EQ(csv.record({1, 2, 0, 10}, true), std::nullopt);
    EXPECT_EQ(csv.record({0, 3, 0, 10}, true), std::nullopt); // a later value for the same X replaces the first
    EXPECT_EQ(csv.record({1, 4, 0, 11}, true), std::nullopt);
    EXPECT_EQ(csv.close(), std::nullopt);
    EXPECT_EQ(read_file(path), "t=,a=,b=,\r\n10,3,2,\r\n11,,4,\r\n");
}

// Time rows and X rows alike. An X row is written when the next X value comes, so the 200th
// row goes out with the 201st sample.
TEST_F(ScopeCsvWriterTest, FlushesEvery200Rows)
{
    for (const bool x_axis : {false, true}) {
        SCOPED_TRACE(x_axis ? "X rows" : "time rows");
        ASSERT_EQ(csv.open(path, "h,\r\n", 1), std::nullopt);
        std::string expected = "h,\r\n";
        const int samples = x_axis ? 201 : 200;
        for (int i = 0; i < samples; ++i) {
            if (i == samples - 1) {
                EXPECT_EQ(read_file(path), "h,\r\n"); // 199 rows, still in the buffer
            }
            EXPECT_EQ(csv.record({0, 5, morning_ms, i}, x_axis), std::nullopt);
        }
        for (int i = 0; i < 200; ++i) {
            if (x_axis)
                append_scope_csv_x_row(expected, i, {5});
            else
                append_scope_csv_time_row(expected, "09:15:02:007", 1, 0, 5);
        }
        EXPECT_EQ(read_file(path), expected);
        EXPECT_EQ(csv.close(), std::nullopt);
    }
}

TEST_F(ScopeCsvWriterTest, OpenFailureGivesTheSystemTextAndLeavesNothingOpen)
{
    const auto error = csv.open(dir.path() / "missing" / "data.csv", "h,\r\n", 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text, "No such file or directory");
    EXPECT_FALSE(csv.is_open());
    EXPECT_EQ(csv.record({0, 5, morning_ms, 0}, false), std::nullopt); // harmless
}

// Opening a file while another is still open closes that one first: rows of it that the
// disk does not take are reported as any other write failure, and no new file is opened.
TEST_F(ScopeCsvWriterTest, OpeningWhileOpenReportsRowsTheOldFileLost)
{
    ASSERT_EQ(csv.open(path, "h,\r\n", 1), std::nullopt);
    ASSERT_EQ(csv.record({0, 5, morning_ms, 0}, false), std::nullopt); // still in the buffer
    std::optional<Failure> error;
    {
        const FileSizeLimit full(10);
        ASSERT_TRUE(full.ok());
        error = csv.open(dir.path() / "next.csv", "h,\r\n", 1);
    }
    EXPECT_EQ(error, Failure{"File too large"});
    EXPECT_FALSE(csv.is_open());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "next.csv"));
    EXPECT_EQ(read_file(path), "h,\r\n"); // the torn row is cut off
}

TEST_F(ScopeCsvWriterTest, ReopeningEmptiesTheFile)
{
    {
        std::ofstream old(path);
        old << "old content that is longer than the header";
    }
    ::umask(022);
    ASSERT_EQ(csv.open(path, "h,\r\n", 1), std::nullopt);
    EXPECT_EQ(csv.close(), std::nullopt);
    EXPECT_EQ(read_file(path), "h,\r\n");
    const auto fresh = dir.path() / "fresh.csv";
    ASSERT_EQ(csv.open(fresh, "h,\r\n", 1), std::nullopt);
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644U);
}

} // namespace
} // namespace kelvo
