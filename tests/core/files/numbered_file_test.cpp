/*
 * Tests create_numbered_file, which creates a new file from a folder, a base name and an
 * extension. It adds _1, _2 and so on when a name is taken, and reports a status, the path it used
 * and any system error.
 */
#include "core/files/numbered_file.hpp"

#include <fstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "tests/support/file_contents.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

// Writes content to path, creating or emptying the file, so that its name counts as taken.
void touch(const std::filesystem::path& path, std::string_view content = "old")
{
    std::ofstream(path, std::ios::binary) << content;
}

// Each call finds the earlier files present and takes the next number. Each write lands in its own
// file.
TEST(NumberedFile, TakesTheFirstFreeNameAndNeverReplacesAFile)
{
    TempDir tmp;
    const auto dir = tmp.path() / "a" / "b"; // missing parents are created
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        NumberedFile f = create_numbered_file(dir, "base", "txt");
        ASSERT_EQ(f.status, NumberedFile::Status::Created);
        ASSERT_TRUE(f.file.is_open());
        EXPECT_FALSE(f.file.write(std::to_string(i)));
        names.push_back(f.path.filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"base.txt", "base_1.txt", "base_2.txt"}));
    EXPECT_EQ(read_file(dir / "base.txt"), "0");
    EXPECT_EQ(read_file(dir / "base_2.txt"), "2");
}

// base plus _1 to _99 make 100 taken names. With all of them taken, no file is opened and none is
// overwritten.
TEST(NumberedFile, GivesUpAfterOneHundredTakenNames)
{
    TempDir tmp;
    touch(tmp.file("cap.bin"));
    for (int i = 1; i < 100; ++i)
        touch(tmp.file("cap_" + std::to_string(i) + ".bin"));
    NumberedFile f = create_numbered_file(tmp.path(), "cap", "bin");
    EXPECT_EQ(f.status, NumberedFile::Status::AllNamesTaken);
    EXPECT_FALSE(f.file.is_open());
    EXPECT_EQ(read_file(tmp.file("cap_99.bin")), "old");
}

// Going through a regular file as a folder fails with ENOTDIR, and path still names the file that
// was tried.
TEST(NumberedFile, ReportsTheFailedPathAndTheSystemError)
{
    TempDir tmp;
    touch(tmp.file("afile"));
    NumberedFile f = create_numbered_file(tmp.path() / "afile" / "sub", "cap", "bin");
    EXPECT_EQ(f.status, NumberedFile::Status::Failed);
    EXPECT_EQ(f.path, tmp.path() / "afile" / "sub" / "cap.bin");
    EXPECT_EQ(f.error, std::errc::not_a_directory);
}

} // namespace
} // namespace kelvo
