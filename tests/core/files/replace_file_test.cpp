#include "core/files/replace_file.hpp"

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/file_contents.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

// When every temporary name beside the file is taken (leftovers of crashed runs), the
// replacement fails with that reason before it writes anything: the file keeps its content
// and no leftover is removed. The names are this process's own, in the order it tries them;
// the test takes far more of them than one process of these tests ever uses.
TEST(ReplaceFile, FailsWhenEveryTemporaryNameIsTaken)
{
    TempDir tmp;
    const auto file = tmp.file("Setting.json");
    std::ofstream(file, std::ios::binary) << "old";
    constexpr int taken = 1000;
    const std::string stem = ".Setting.json.tmp-" + std::to_string(::getpid()) + "-";
    for (int i = 0; i < taken; ++i)
        std::ofstream(tmp.path() / (stem + std::to_string(i)), std::ios::binary) << "leftover";

    const std::optional<ReplaceFailure> failed = replace_file(file, "new");
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->step, ReplaceFailure::Step::CreateTemporary);
    EXPECT_EQ(failed->error, std::error_code(EEXIST, std::generic_category())) << failed->error.message();
    EXPECT_EQ(read_file(file), "old");
    for (int i = 0; i < taken; ++i)
        ASSERT_EQ(read_file(tmp.path() / (stem + std::to_string(i))), "leftover") << i;
}

// A process that has given up its replacements, being about to end, starts none: another
// thread's save in those last moments would leave a temporary file that nothing removes. In a
// child process, as the step cannot be taken back.
TEST(ReplaceFile, StartsNoReplacementOnceGivenUp)
{
    TempDir tmp;
    const auto file = tmp.file("Setting.json");
    std::ofstream(file, std::ios::binary) << "old";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        abandon_unfinished_replacement();
        const std::optional<ReplaceFailure> failed = replace_file(file, "new");
        const bool refused = failed.has_value() && failed->step == ReplaceFailure::Step::CreateTemporary &&
                             failed->error == std::error_code(ECANCELED, std::generic_category());
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the replacement was not refused as given up";
    EXPECT_EQ(read_file(file), "old");
    EXPECT_EQ(file_names(tmp.path()), std::vector<std::string>{"Setting.json"});
}

} // namespace
} // namespace kelvo
