/*
 * Checks that BufferedFile puts pieces in the file in the order written, whether they stay in its
 * buffer or go straight out, and that a failed write surfaces from the call that reaches the disk
 * while the unwritten bytes are dropped rather than retried.
 */
#include "core/files/buffered_file.hpp"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

BufferedFile open_file(const std::filesystem::path& path)
{
    // O_TRUNC empties a file left from an earlier write, so the read-back holds only this test's
    // bytes.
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
            // The letter follows the bytes written so far, so neighbouring pieces differ and a
            // reordering shows: the second piece starts at 10 and is all 'k', the third at 8010
            // and is all 'c'.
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
    EXPECT_FALSE(f.write("short"));                 // only buffered so far
    EXPECT_EQ(f.flush(), std::errc::no_space_on_device);
    EXPECT_FALSE(f.flush());                        // nothing left to write
    // A piece of the whole buffer size is not held, so the device's error comes back from this
    // write.
    EXPECT_EQ(f.write(std::string(BufferedFile::buffer_size, 'x')), std::errc::no_space_on_device);
    EXPECT_FALSE(f.write("again"));
    // Close writes the buffered "again", reports that failure and still leaves the file closed.
    EXPECT_EQ(f.close(), std::errc::no_space_on_device);
    EXPECT_FALSE(f.is_open());
}

} // namespace
} // namespace kelvo
