#include "core/files/replace_file.hpp"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/file_contents.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

// The rename of the temporary file of a save of Setting.json fails with this errno, moving
// nothing, while a test here sets it: the stand-in of renameat below (in the whole core test
// program) passes every other call straight through.
std::atomic<int> rename_error{0};

bool names_temporary(std::string_view path) { return path.starts_with(".Setting.json.tmp-"); }

} // namespace
} // namespace kelvo

extern "C" int renameat(int old_dir, const char* old_path, int new_dir, const char* new_path) noexcept
{
    static const auto real =
        reinterpret_cast<int (*)(int, const char*, int, const char*)>(::dlsym(RTLD_NEXT, "renameat"));
    if (const int error = kelvo::rename_error.load(); error != 0 && kelvo::names_temporary(old_path)) {
        errno = error;
        return -1;
    }
    return real(old_dir, old_path, new_dir, new_path);
}

namespace kelvo {
namespace {

std::string outcome(const std::optional<ReplaceFailure>& failed)
{
    if (!failed)
        return "done";
    const char* step = failed->step == ReplaceFailure::Step::CreateTemporary ? "create" : "write";
    return std::string("failed to ") + step + ": " + failed->error.message();
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// A save that fails on the way tells at which step and why, and leaves what was there whole
// with nothing beside it: a folder that cannot be opened is a temporary file that cannot be
// made; a rename that fails leaves the old content in place.
TEST(ReplaceFile, AFailedStepIsToldAndLeavesTheOldFileAlone)
{
    const struct {
        const char* what;
        const char* name; // saved, beside the old Setting.json
        int rename_error;
        std::string outcome;
    } cases[] = {
        {"the folder is missing", "missing/Setting.json", 0, "failed to create: No such file or directory"},
        {"the folder is a file", "Setting.json/Setting.json", 0, "failed to create: Not a directory"},
        {"the rename fails", "Setting.json", ENOSPC, "failed to write: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        std::ofstream(tmp.file("Setting.json"), std::ios::binary) << "old";
        rename_error = c.rename_error;
        const std::optional<ReplaceFailure> failed = replace_file(tmp.file(c.name), "new");
        rename_error = 0;
        EXPECT_EQ(outcome(failed), c.outcome);
        EXPECT_EQ(read_file(tmp.file("Setting.json")), "old");
        EXPECT_EQ(joined(file_names(tmp.path())), "Setting.json");
    }
}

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
