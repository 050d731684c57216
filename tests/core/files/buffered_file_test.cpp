#include "core/files/buffered_file.hpp"

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/file_contents.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

BufferedFile open_file(const std::filesystem::path& path)
{
    return BufferedFile(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

TEST(BufferedFile, KeepsTheOrderOfSmallAndLargeWrites)
{
    TempDir tmp;
    std::string expected;
    {
        BufferedFile f = open_file(tmp.file("out"));
        ASSERT_TRUE(f.is_open());
        // Small pieces stay in the buffer, a piece larger than the buffer goes straight out
        // after what was buffered.
        for (const std::size_t size : {10UL, 8000UL, 300UL, 20000UL, 1UL, 8192UL, 5UL}) {
            const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
            ASSERT_FALSE(f.write(piece));
            expected += piece;
        }
        EXPECT_FALSE(f.close());
        EXPECT_FALSE(f.is_open());
    }
    std::ifstream in(tmp.file("out"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
}

TEST(BufferedFile, ReportsAFullDiskAndDropsTheLostBytes)
{
    BufferedFile f(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (!f.is_open())
        GTEST_SKIP() << "no /dev/full";
    EXPECT_FALSE(f.write("short")); // only buffered so far
    EXPECT_EQ(f.flush(), std::errc::no_space_on_device);
    EXPECT_FALSE(f.flush()); // nothing left to write
    EXPECT_EQ(f.write(std::string(BufferedFile::buffer_size, 'x')), std::errc::no_space_on_device);
    EXPECT_FALSE(f.write("again"));
    EXPECT_EQ(f.close(), std::errc::no_space_on_device);
    EXPECT_FALSE(f.is_open());
}

// Text put together in the buffer itself goes out in its turn among written pieces, and
// only as much of it as was committed; room is offered only where it is.
TEST(BufferedFile, TextPutInPlaceTakesItsTurnAmongWrites)
{
    TempDir tmp;
    BufferedFile f = open_file(tmp.file("out"));
    ASSERT_TRUE(f.is_open());
    ASSERT_FALSE(f.write("a"));
    char* room = f.room(10);
    ASSERT_NE(room, nullptr);
    std::memcpy(room, "bcdXXXXXXX", 10);
    f.commit(3);
    ASSERT_FALSE(f.write("e"));
    EXPECT_EQ(f.room(BufferedFile::buffer_size - 4), nullptr); // 5 bytes are buffered
    room = f.room(BufferedFile::buffer_size - 5);
    ASSERT_NE(room, nullptr);
    room[0] = 'f';
    f.commit(1);
    EXPECT_FALSE(f.flush());
    EXPECT_EQ(read_file(tmp.file("out")), "abcdef");
    ASSERT_NE(f.room(BufferedFile::buffer_size), nullptr); // the flush emptied the buffer
    EXPECT_FALSE(f.close());
    EXPECT_EQ(f.room(1), nullptr);
    EXPECT_EQ(read_file(tmp.file("out")), "abcdef");
}

// A disk that fills in the middle of a record: the torn record goes, the file stays a
// sequence of whole records and takes the next ones from there. The same whether the
// records were written or put together in the buffer.
TEST(BufferedFile, AFailedWriteCutsTheFileBackToItsLastWholeRecord)
{
    for (const bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "in place" : "written");
        TempDir tmp;
        BufferedFile f = open_file(tmp.file("out"));
        ASSERT_TRUE(f.is_open());
        f.set_record_end('\n');
        const FileSizeLimit limit(10000);
        ASSERT_TRUE(limit.ok());

        std::string whole; // every record that fits the limit
        std::error_code ec;
        for (int i = 0; i < 1000 && !ec; ++i) {
            const std::string record = "12:00:00." + std::to_string(100000 + i) + " [Core0] text\n";
            if (char* room = in_place ? f.room(record.size()) : nullptr) {
                std::memcpy(room, record.data(), record.size());
                f.commit(record.size());
            } else {
                ec = f.write(record);
            }
            if (whole.size() + record.size() <= 10000)
                whole += record;
        }
        EXPECT_EQ(ec, std::errc::file_too_large);
        EXPECT_LT(whole.size(), 10000U); // the limit falls inside a record
        const std::string written = read_file(tmp.file("out"));
        EXPECT_TRUE(written.starts_with(whole));
        EXPECT_EQ(written.substr(whole.size()), ""); // a torn record would show here

        EXPECT_FALSE(f.write("next\n"));
        EXPECT_FALSE(f.close());
        EXPECT_EQ(read_file(tmp.file("out")), whole + "next\n");
    }
}

} // namespace
} // namespace kelvo
