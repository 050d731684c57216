/*
 * Tests SerialLogFile, which writes each record as one line ending in a line feed: the time, the
 * prefix, then the text. Lines wait in a buffer until flushed. When a file reaches a limit given
 * in KiB, logging carries on in a new file beside the chosen one, named by a clock time and the
 * port. Each call returns an optional Failure, empty on success; after a failure or stop() the log
 * is closed and later writes are dropped without a report. The fixture pins the clock through a
 * lambda that reads `now`, so rotated names are known in advance.
 */
#include "app/worker/serial_log_file.hpp"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/file_contents.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// A line of exactly `size` bytes in the file, newline included.
std::string body(std::size_t size, char fill = 'x') { return std::string(size - 1, fill); }

// Tests may change `now` between writes, since the clock lambda reads it when a rotated name is
// made.
class SerialLogFileTest : public ::testing::Test {
protected:
    // 3 March 2026, 09:05:07.042 local time, for every rotation.
    LocalTime now{2026, 3, 3, 9, 5, 7, 42};
    SerialLogFile log{[this] { return now; }};
    TempDir tmp;
    // The date, time and millisecond of `now`, then the port with "/" turned into "_", joined by
    // one "_": "/dev/ttyUSB0" becomes "_dev_ttyUSB0", hence the double underscore.
    const std::string rotated = "2026_03_03_090507_042__dev_ttyUSB0";
};

TEST_F(SerialLogFileTest, WritesOneLineFeedEndedLinePerRecord)
{
    const fs::path path = tmp.file("log.txt");
    // A limit of 0 turns rotation off; an empty optional means the file was opened.
    ASSERT_EQ(log.begin(path, "/dev/ttyUSB0", 0), std::nullopt);
    EXPECT_TRUE(log.is_open());
    // With an empty prefix only one blank separates the time from the text.
    EXPECT_EQ(log.write_line("09:05:07.042", "[Core0] ", "hello"), std::nullopt);
    EXPECT_EQ(log.write_line("09:05:07.043", "", "console"), std::nullopt);
    // Time-stamping switched off: no time and no blank in front of the prefix.
    EXPECT_EQ(log.write_line("", "[VN4] ", "plain"), std::nullopt);
    // Non-ASCII text is written as its UTF-8 bytes, unchanged.
    EXPECT_EQ(log.write_line("", "", "é ✓"), std::nullopt);
    // Lines sit in a buffer until flushed, so the file is read only after flush().
    EXPECT_EQ(log.flush(), std::nullopt);
    EXPECT_EQ(read_file(path), "09:05:07.042 [Core0] hello\n09:05:07.043 console\n[VN4] plain\né ✓\n");
    log.stop();
    EXPECT_FALSE(log.is_open());
    // A write after stop() reports no failure yet changes nothing, as the second read shows.
    EXPECT_EQ(log.write_line("", "", "after stop"), std::nullopt);
    EXPECT_EQ(read_file(path), "09:05:07.042 [Core0] hello\n09:05:07.043 console\n[VN4] plain\né ✓\n");
}

TEST_F(SerialLogFileTest, BeginEmptiesAnExistingFile)
{
    const fs::path path = tmp.file("log.txt");
    std::ofstream(path) << "older content that must go\n";
    // begin writes from the start of the file, so the older content is gone rather than kept ahead
    // of the new line.
    ASSERT_EQ(log.begin(path, "p", 0), std::nullopt);
    ASSERT_EQ(log.write_line("", "", "new"), std::nullopt);
    log.stop();
    EXPECT_EQ(read_file(path), "new\n");
}

TEST_F(SerialLogFileTest, BeginWhileLoggingClosesTheOldLogWithAllItsLines)
{
    ASSERT_EQ(log.begin(tmp.file("a.txt"), "p", 0), std::nullopt);
    ASSERT_EQ(log.write_line("", "", "one"), std::nullopt);
    // Switching to b.txt must first write "one" out to a.txt, or that line would be lost with the
    // old buffer.
    ASSERT_EQ(log.begin(tmp.file("b.txt"), "p", 0), std::nullopt);
    ASSERT_EQ(log.write_line("", "", "two"), std::nullopt);
    // The same file again: the old buffer must not reappear behind the emptied file.
    ASSERT_EQ(log.begin(tmp.file("b.txt"), "p", 0), std::nullopt);
    ASSERT_EQ(log.write_line("", "", "three"), std::nullopt);
    log.stop();
    EXPECT_EQ(read_file(tmp.file("a.txt")), "one\n");
    EXPECT_EQ(read_file(tmp.file("b.txt")), "three\n");
}

TEST_F(SerialLogFileTest, LimitZeroNeverSwitches)
{
    ASSERT_EQ(log.begin(tmp.file("log.txt"), "/dev/ttyUSB0", 0), std::nullopt);
    // 3,000 lines of 100 bytes make 300,000 bytes, far beyond any 1 KiB step, and all of them stay
    // in the one file.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(log.write_line("", "", body(100)), std::nullopt);
    log.stop();
    EXPECT_EQ(file_names(tmp.path()), std::vector<std::string>{"log.txt"});
    EXPECT_EQ(fs::file_size(tmp.file("log.txt")), 300000U);
}

TEST_F(SerialLogFileTest, TheLineThatReachesTheLimitEndsTheFileWhole)
{
    ASSERT_EQ(log.begin(tmp.file("log.txt"), "/dev/ttyUSB0", 1), std::nullopt);
    // body(1023) is 1,022 'a' bytes plus the line feed; a limit of 1 means 1,024 bytes.
    ASSERT_EQ(log.write_line("", "", body(1023, 'a')), std::nullopt); // 1,023 bytes: below 1 KiB
    EXPECT_EQ(file_names(tmp.path()), std::vector<std::string>{"log.txt"});
    // An empty text still writes its line feed, bringing the file to exactly 1,024 bytes; reaching
    // the limit closes it and opens the next file at once.
    ASSERT_EQ(log.write_line("", "", ""), std::nullopt); // exactly 1,024
    EXPECT_EQ(fs::file_size(tmp.file("log.txt")), 1024U);
    // Goes into the file the previous write opened: 12 + 1 + 8 + 4 + 1 = 26 bytes.
    ASSERT_EQ(log.write_line("12:00:00.000", "[Core1] ", "next"), std::nullopt);
    ASSERT_EQ(log.flush(), std::nullopt);
    EXPECT_EQ(file_names(tmp.path()), (std::vector<std::string>{rotated + ".txt", "log.txt"}));
    EXPECT_EQ(read_file(tmp.file(rotated + ".txt")), "12:00:00.000 [Core1] next\n");

    // A line well past the limit is not split either.
    now.millisecond = 43;
    // The 5,000-byte line goes whole into the 26-byte file and takes it past the limit, so "last"
    // lands in the next file.
    ASSERT_EQ(log.write_line("", "", body(5000, 'b')), std::nullopt);
    ASSERT_EQ(log.write_line("", "", "last"), std::nullopt);
    log.stop();
    EXPECT_EQ(fs::file_size(tmp.file(rotated + ".txt")), 26U + 5000U);
    EXPECT_EQ(read_file(tmp.file("2026_03_03_090507_043__dev_ttyUSB0.txt")), "last\n");
}

// Time-stamped lines, as logged by default: the time text and its blank count towards the
// limit like the rest of the line.
TEST_F(SerialLogFileTest, TheTimeTextCountsTowardsTheLimit)
{
    ASSERT_EQ(log.begin(tmp.file("log.txt"), "/dev/ttyUSB0", 1), std::nullopt);
    // 12 bytes of time, a blank, "hello" and the line feed. 53 lines make 1,007 bytes, still below
    // 1,024; the 54th makes 1,026.
    const std::string line = "09:05:07.042 hello\n"; // 19 bytes, 6 of them without the time
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(log.write_line("09:05:07.042", "", "hello"), std::nullopt);
    log.stop();
    // 54 lines reach 1,026 bytes: three full files and the 38 lines left.
    ASSERT_EQ(file_names(tmp.path()),
              (std::vector<std::string>{rotated + ".txt", rotated + "_1.txt", rotated + "_2.txt", "log.txt"}));
    std::string all;
    std::vector<std::size_t> sizes;
    // log.txt fills first and the rotated files follow in name order, so joining them in this
    // order must rebuild all 200 lines unbroken.
    for (const std::string& name : {std::string("log.txt"), rotated + ".txt", rotated + "_1.txt", rotated + "_2.txt"}) {
        const std::string contents = read_file(tmp.file(name));
        sizes.push_back(contents.size());
        all += contents;
    }
    // 3 × 54 = 162 lines fill three files; the other 38 lines, 38 × 19 = 722 bytes, sit in the
    // last file, below the limit.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1026, 1026, 1026, 722}));
    std::string expected;
    for (int i = 0; i < 200; ++i)
        expected += line;
    EXPECT_EQ(all, expected);
}

TEST_F(SerialLogFileTest, SwitchesWithinOneMillisecondNumberTheNames)
{
    ASSERT_EQ(log.begin(tmp.file("log.txt"), "/dev/ttyUSB0", 1), std::nullopt);
    // Each line is over 1,100 bytes, so each one fills its file and switches; the unchanged clock
    // makes the second and third switches add "_1" and "_2".
    for (const char* text : {"first", "second", "third"})
        ASSERT_EQ(log.write_line("", "", std::string(text) + body(1100)), std::nullopt);
    log.stop();
    EXPECT_EQ(file_names(tmp.path()),
              (std::vector<std::string>{rotated + ".txt", rotated + "_1.txt", rotated + "_2.txt", "log.txt"}));
    EXPECT_EQ(read_file(tmp.file("log.txt")).substr(0, 5), "first");
    EXPECT_EQ(read_file(tmp.file(rotated + ".txt")).substr(0, 6), "second");
    EXPECT_EQ(read_file(tmp.file(rotated + "_1.txt")).substr(0, 5), "third");
    // The third line filled rotated_1, and the switch it caused made rotated_2, which no line
    // reached.
    EXPECT_EQ(read_file(tmp.file(rotated + "_2.txt")), "");
}

TEST_F(SerialLogFileTest, RotatedFilesGoNextToTheChosenFileUnderTheSanitizedPort)
{
    const fs::path dir = tmp.path() / "chosen" / "place";
    fs::create_directories(dir);
    ASSERT_EQ(log.begin(dir / "log.txt", "/dev/ttyé.1", 1), std::nullopt);
    // The directory is made again when it has gone in the meantime.
    fs::rename(tmp.path() / "chosen", tmp.path() / "moved");
    // This 1,024-byte line goes to log.txt, still open under its moved directory, while the new
    // file is made at the chosen path, directories included.
    ASSERT_EQ(log.write_line("", "", body(1024)), std::nullopt);
    log.stop();
    // "/" and "." become "_" while "é" is kept.
    EXPECT_EQ(file_names(dir), std::vector<std::string>{"2026_03_03_090507_042__dev_ttyé_1.txt"});
    EXPECT_EQ(fs::file_size(tmp.path() / "moved" / "place" / "log.txt"), 1024U);
}

TEST_F(SerialLogFileTest, AFileThatCannotBeOpenedLeavesTheOpenLogAlone)
{
    std::ofstream(tmp.file("afile")) << "x";
    // The text after "Log start failed: " is the system's error text; here the path runs through a
    // regular file.
    EXPECT_EQ(log.begin(tmp.file("afile") / "x.txt", "p", 0), Failure{"Log start failed: Not a directory"});
    EXPECT_FALSE(log.is_open());

    ASSERT_EQ(log.begin(tmp.file("log.txt"), "p", 0), std::nullopt);
    ASSERT_EQ(log.write_line("", "", "kept"), std::nullopt);
    // A failed begin while a log is open leaves that log open and writing.
    EXPECT_EQ(log.begin(tmp.file("afile") / "x.txt", "p", 0), Failure{"Log start failed: Not a directory"});
    EXPECT_TRUE(log.is_open());
    ASSERT_EQ(log.write_line("", "", "still logging"), std::nullopt);
    log.stop();
    EXPECT_EQ(read_file(tmp.file("log.txt")), "kept\nstill logging\n");
}

TEST_F(SerialLogFileTest, ASwitchThatCannotCreateTheFileStopsLoggingOnce)
{
    const fs::path dir = tmp.path() / "d";
    fs::create_directories(dir);
    ASSERT_EQ(log.begin(dir / "log.txt", "/dev/ttyUSB0", 1), std::nullopt);
    // With a regular file where the directory was, the switch cannot create its file, while
    // log.txt is already open and still takes the full line.
    fs::rename(dir, tmp.path() / "moved");
    std::ofstream(dir) << "a regular file where the directory was";

    EXPECT_EQ(log.write_line("", "", body(1024)),
              Failure{"Logging stopped: " + rotated + ".txt in " + dir.string() + ": Not a directory"});
    EXPECT_FALSE(log.is_open());
    // A stop is reported once; after it, writes and flushes return nothing.
    EXPECT_EQ(log.write_line("", "", "lost after the stop"), std::nullopt);
    EXPECT_EQ(log.flush(), std::nullopt);
    EXPECT_EQ(fs::file_size(tmp.path() / "moved" / "log.txt"), 1024U);
}

TEST_F(SerialLogFileTest, ASwitchWithAllNamesTakenStopsLogging)
{
    std::ofstream(tmp.file(rotated + ".txt")) << "old";
    // With the unsuffixed name and _1 to _99 all present, all 100 names are taken, and the switch
    // stops logging without overwriting any of them.
    for (int i = 1; i < 100; ++i)
        std::ofstream(tmp.file(rotated + "_" + std::to_string(i) + ".txt")) << "old";
    ASSERT_EQ(log.begin(tmp.file("log.txt"), "/dev/ttyUSB0", 1), std::nullopt);
    EXPECT_EQ(log.write_line("", "", body(2000)),
              Failure{"Logging stopped: " + rotated + ".txt: 100 files with this name already exist"});
    EXPECT_FALSE(log.is_open());
    EXPECT_EQ(read_file(tmp.file(rotated + "_99.txt")), "old");
    EXPECT_EQ(fs::file_size(tmp.file("log.txt")), 2000U);
}

// Each way a full disk shows up ends the log with the same single text.
TEST_F(SerialLogFileTest, AFullDiskStopsLoggingWithTheSystemText)
{
    // FileSizeLimit(0) is kept until the end of the test and makes writes of file bytes fail with
    // the system's "File too large" text.
    const FileSizeLimit full(0);
    ASSERT_TRUE(full.ok());
    const Failure stopped{"Logging stopped: can't write the log file: File too large"};
    const fs::path path = tmp.file("log.txt");

    // A line that no longer fits the buffer.
    ASSERT_EQ(log.begin(path, "p", 0), std::nullopt);
    std::optional<Failure> result;
    int lines = 0;
    // Each line is 12 + 1 + 8 + 999 + 1 = 1,021 bytes; writing until the first failure finds where
    // the buffer must go to disk, with 100 lines as a stop in case it never does.
    while (!result && lines < 100) {
        result = log.write_line("09:05:07.042", "[Core0] ", body(1000));
        ++lines;
    }
    EXPECT_EQ(result, stopped);
    EXPECT_GT(lines, 1); // the first lines were only buffered
    EXPECT_FALSE(log.is_open());
    EXPECT_EQ(log.write_line("", "", "x"), std::nullopt);
    EXPECT_EQ(log.flush(), std::nullopt);

    // The flush after a read batch.
    ASSERT_EQ(log.begin(path, "p", 0), std::nullopt);
    ASSERT_EQ(log.write_line("", "", "short"), std::nullopt);
    // A short line fits the buffer, so the failure shows only at the flush that ends a read batch.
    EXPECT_EQ(log.flush(), stopped);
    EXPECT_FALSE(log.is_open());

    // The old file's last flush when the limit is reached: reported, and no new file.
    ASSERT_EQ(log.begin(path, "p", 1), std::nullopt);
    // The 1,024-byte line fills the file; the flush that closes it fails, and that failure is
    // returned instead of a switch, so log.txt stays the only entry.
    EXPECT_EQ(log.write_line("", "", body(1024)), stopped);
    EXPECT_FALSE(log.is_open());
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

// A disk that fills in the middle of a line stops the log, and the file keeps only whole
// lines: no torn "16:15:54.136 [Co" at its end.
TEST_F(SerialLogFileTest, AFullDiskLeavesOnlyWholeLines)
{
    const fs::path path = tmp.file("log.txt");
    ASSERT_EQ(log.begin(path, "p", 0), std::nullopt);
    // From here on, the file can hold at most 20,000 bytes.
    const FileSizeLimit limit(20000);
    ASSERT_TRUE(limit.ok());
    std::string whole;
    std::optional<Failure> result;
    for (int i = 0; i < 2000 && !result; ++i) {
        const std::string text = "line " + std::to_string(i);
        result = log.write_line("16:15:54.136", "[Core0] ", text);
        const std::string line = "16:15:54.136 [Core0] " + text + "\n";
        // `whole` collects only the lines that fit entirely within 20,000 bytes, which is all the
        // file may hold.
        if (whole.size() + line.size() <= 20000)
            whole += line;
    }
    EXPECT_EQ(result, Failure{"Logging stopped: can't write the log file: File too large"});
    EXPECT_FALSE(log.is_open());
    EXPECT_LT(whole.size(), 20000U); // the limit falls inside a line
    const std::string written = read_file(path);
    EXPECT_TRUE(written.starts_with(whole));
    // Anything after the whole lines would be a partly written line.
    EXPECT_EQ(written.substr(whole.size()), ""); // a torn line would show here
}

} // namespace
} // namespace kelvo
