#include "core/files/replace_file.hpp"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <semaphore.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/file_contents.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

// What the stand-ins of the system's calls below (in the whole core test program) do to the
// temporary file of a save of Setting.json, as a test here arms them; every other call, and
// every call while none is armed, passes straight through.
std::atomic<int> create_error{0}; // its create fails with this errno, making nothing
std::atomic<int> rename_error{0}; // its rename fails with this errno, moving nothing
// Its create makes the file, then holds until the thread that gives up the replacements waits
// for it: so the give-up certainly comes while the create is under way, and a give-up that
// does not wait returns with the create still held.
std::atomic<bool> hold_create{false};
std::atomic<bool> held{false};   // the create was held
std::atomic<bool> let_go{false}; // the held create was told to go on
sem_t reached;                   // the create is held, or the save ended without being held
sem_t go_on;                     // the held create goes on
// The held save then holds again at its rename until the test has looked: a save that renamed
// first would leave its whole new content, also a sound end, but one that tells nothing of
// whether the give-up waited.
sem_t looked;
thread_local bool giving_up = false;

bool names_temporary(std::string_view path) { return path.starts_with(".Setting.json.tmp-"); }

int after_create(int fd)
{
    if (fd >= 0 && hold_create.exchange(false)) {
        held = true;
        ::sem_post(&reached);
        ::sem_wait(&go_on);
    }
    return fd;
}

// A yield: within the give-up, it waits for another thread's create.
void on_yield()
{
    if (giving_up && held && !let_go.exchange(true))
        ::sem_post(&go_on);
}

} // namespace
} // namespace kelvo

extern "C" int openat(int dir, const char* path, int flags, ...)
{
    static const auto real = reinterpret_cast<int (*)(int, const char*, int, ...)>(::dlsym(RTLD_NEXT, "openat"));
    va_list args;
    va_start(args, flags);
    const bool has_mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = has_mode ? va_arg(args, mode_t) : 0;
    va_end(args);
    if (!kelvo::names_temporary(path))
        return real(dir, path, flags, mode);
    if (const int error = kelvo::create_error.load()) {
        errno = error;
        return -1;
    }
    return kelvo::after_create(real(dir, path, flags, mode));
}

extern "C" int renameat(int old_dir, const char* old_path, int new_dir, const char* new_path) noexcept
{
    static const auto real =
        reinterpret_cast<int (*)(int, const char*, int, const char*)>(::dlsym(RTLD_NEXT, "renameat"));
    if (const int error = kelvo::rename_error.load(); error != 0 && kelvo::names_temporary(old_path)) {
        errno = error;
        return -1;
    }
    if (kelvo::held && kelvo::names_temporary(old_path))
        ::sem_wait(&kelvo::looked);
    return real(old_dir, old_path, new_dir, new_path);
}

extern "C" int sched_yield() noexcept
{
    static const auto real = reinterpret_cast<int (*)()>(::dlsym(RTLD_NEXT, "sched_yield"));
    kelvo::on_yield();
    return real();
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

// What `part`, run in a child process, tells: a give-up cannot be taken back.
template <typename Part>
std::string told_by_child(const Part& part)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const std::string told = part();
        for (std::size_t sent = 0; sent < told.size();) {
            const ssize_t n = ::write(ends[1], told.data() + sent, told.size() - sent);
            if (n <= 0)
                ::_exit(1);
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string told;
    char buffer[256];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        told += "(the child process did not end by itself)";
    return told;
}

// A give-up (a signal handler, on any thread) that comes while another thread is in the call
// that creates the temporary file waits for that call and removes the file it made: the
// process may end as soon as the give-up returns, and must leave the old file whole with
// nothing beside it. So also after a save whose create failed, which leaves nothing to remove
// but must not leave the saves after it unguarded. The save holds in its create, its file
// made, until the give-up waits (it yields meanwhile, and the stand-in of sched_yield lets the
// create go on): a give-up that returns without waiting finds the file there.
TEST(ReplaceFile, GivingUpWaitsForACreateUnderWayAndRemovesItsFile)
{
    const struct {
        const char* what;
        int earlier_create_error; // of a save before, or 0 for none
        std::string told;
    } cases[] = {
        {"the first save", 0, "left: Setting.json\nfile: old\n"},
        {"after a save whose create failed", EIO,
         "earlier save: failed to create: Input/output error\nleft: Setting.json\nfile: old\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const auto file = tmp.file("Setting.json");
        std::ofstream(file, std::ios::binary) << "old";
        const std::string told = told_by_child([&] {
            std::string seen;
            if (c.earlier_create_error != 0) {
                create_error = c.earlier_create_error;
                seen += "earlier save: " + outcome(replace_file(file, "earlier")) + "\n";
                create_error = 0;
            }
            ::sem_init(&reached, 0, 0);
            ::sem_init(&go_on, 0, 0);
            ::sem_init(&looked, 0, 0);
            hold_create = true;
            std::thread saver([&] {
                (void)replace_file(file, "new"); // given up under way: its outcome tells nothing
                if (!held)
                    ::sem_post(&reached);
            });
            ::sem_wait(&reached);
            if (!held) {
                saver.join();
                return seen + "the save was not held in its create\n";
            }
            giving_up = true;
            abandon_unfinished_replacement();
            giving_up = false;
            // What a process that ends now leaves.
            seen += "left: " + joined(file_names(tmp.path())) + "\nfile: " + read_file(file) + "\n";
            if (!let_go.exchange(true))
                ::sem_post(&go_on); // not waited for: it ends all the same
            ::sem_post(&looked);
            saver.join();
            return seen;
        });
        EXPECT_EQ(told, c.told);
    }
}

} // namespace
} // namespace kelvo
