#include "core/files/replace_file.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <variant>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/regular_file.hpp"

namespace kelvo {
namespace {

[[nodiscard]] std::error_code errno_code(int err) { return {err, std::generic_category()}; }

// The file that `path` names once every symbolic link in its last component is followed,
// so that a save replaces the file a link leads to instead of the link. A link that leads
// nowhere names the file it would create. ELOOP after as many links as the kernel follows.
[[nodiscard]] std::variant<std::filesystem::path, std::error_code> follow_links(std::filesystem::path path)
{
    constexpr int max_links = 40;
    for (int followed = 0;; ++followed) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)))
            return path;
        if (followed == max_links)
            return errno_code(ELOOP);
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec)
            return ec;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The replacement under way, as abandon_unfinished_replacement reads it from a signal handler.
enum class Stage {
    idle,              // no temporary file of a guarded replacement exists
    creating,          // the replacing thread publishes its name and runs the call that creates it
    writing,           // it exists under the published name, until renamed over the file or removed
    abandoned,         // given up with none under way: nothing is published or created any more
    abandoned_writing, // given up while one was written: its name stays published for good
};
std::atomic<Stage> stage{Stage::idle};
static_assert(std::atomic<Stage>::is_always_lock_free);
// Written only by the replacing thread while the stage is creating, read only by one that
// has seen writing or abandoned_writing (the stage's release and acquire order them).
int published_dir = -1;
char published_name[NAME_MAX + 1] = {};

struct Temporary {
    int fd = -1;
    int error = 0;          // errno of a failed create
    bool published = false; // guarded: a signal handler may remove it (see Stage)
};

// Creates the temporary file `name` in `dir`, exclusively, and publishes it unless another
// thread's replacement is published already; refused (ECANCELED) once the process has given
// up its replacements.
Temporary create_temporary(int dir, const std::string& name)
{
    // No signal handler may run on this thread while the stage is creating: it would wait
    // for this very thread. One that comes meanwhile runs once the stage tells whether there
    // is a file to remove.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    Temporary made;
    Stage was = Stage::idle;
    made.published = stage.compare_exchange_strong(was, Stage::creating, std::memory_order_acquire);
    if (was == Stage::abandoned || was == Stage::abandoned_writing) {
        made.error = ECANCELED;
    } else {
        if (made.published) {
            published_dir = dir;
            std::memcpy(published_name, name.c_str(), name.size() + 1);
        }
        made.fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        made.error = made.fd < 0 ? errno : 0;
        if (made.published)
            stage.store(made.fd >= 0 ? Stage::writing : Stage::idle, std::memory_order_release);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return made;
}

// Ends the guard of the published temporary file once it is renamed or removed. False when
// the process has given it up meanwhile: a signal handler may then be removing it through the
// directory's descriptor, which must stay open.
bool unpublish()
{
    Stage was = Stage::writing;
    return stage.compare_exchange_strong(was, Stage::idle, std::memory_order_acq_rel);
}

} // namespace

std::optional<ReplaceFailure> replace_file(const std::filesystem::path& path, std::string_view bytes)
{
    const auto failure = [](ReplaceFailure::Step step, std::error_code error) { return ReplaceFailure{step, error}; };
    const auto followed = follow_links(path);
    if (const auto* error = std::get_if<std::error_code>(&followed))
        return failure(ReplaceFailure::Step::Write, *error);
    const std::filesystem::path& file = std::get<std::filesystem::path>(followed);
    // A FIFO or a device is nothing to put a file in place of.
    if (std::error_code error = refusal_of_existing(file))
        return failure(ReplaceFailure::Step::Write, error);
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");

    const std::string name = file.filename().string();
    // The files are named from the directory's descriptor, through which a signal handler
    // can remove the temporary file too (see abandon_unfinished_replacement).
    const int dir_fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0)
        return failure(ReplaceFailure::Step::CreateTemporary, errno_code(errno));

    // A name of our own in the same directory (rename only replaces within one file
    // system); O_EXCL keeps two writers from sharing a temporary file. The process id and a
    // sequence number make a taken name rare (a leftover of a crashed run), so a few tries
    // suffice; the bound only keeps a directory full of leftovers from holding us forever.
    constexpr int temporary_name_tries = 100;
    static std::atomic<unsigned> sequence{0};
    std::string temp;
    Temporary made{.error = EEXIST};
    for (int attempt = 0; attempt < temporary_name_tries && made.error == EEXIST; ++attempt) {
        temp = "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(sequence.fetch_add(1));
        made = temp.size() <= NAME_MAX ? create_temporary(dir_fd, temp) : Temporary{.error = ENAMETOOLONG};
    }
    if (made.fd < 0) {
        ::close(dir_fd);
        return failure(ReplaceFailure::Step::CreateTemporary, errno_code(made.error));
    }

    // The replacement keeps the permissions the user gave the old file.
    struct stat old {};
    if (::fstatat(dir_fd, name.c_str(), &old, 0) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(made.fd, old.st_mode & 07777);

    int err = 0;
    if (!write_all(made.fd, bytes))
        err = errno;
    else if (::fsync(made.fd) != 0)
        err = errno;
    if (::close(made.fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::renameat(dir_fd, temp.c_str(), dir_fd, name.c_str()) != 0)
        err = errno;
    if (err != 0)
        ::unlinkat(dir_fd, temp.c_str(), 0);
    // Given up meanwhile, the process ends at once: the descriptor is left to the handler.
    const bool own_dir_fd = !made.published || unpublish();
    if (err != 0) {
        if (own_dir_fd)
            ::close(dir_fd);
        return failure(ReplaceFailure::Step::Write, errno_code(err));
    }
    if (!own_dir_fd)
        return std::nullopt;

    // Make the rename itself durable; the new content is complete either way.
    const int sync_fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sync_fd >= 0) {
        (void)::fsync(sync_fd);
        ::close(sync_fd);
    }
    ::close(dir_fd);
    return std::nullopt;
}

void abandon_unfinished_replacement() noexcept
{
    const int saved_errno = errno;
    Stage now = stage.load(std::memory_order_acquire);
    for (;;) {
        if (now == Stage::creating) {
            // Another thread is in the create call, which ends soon either way. (sched_yield
            // is a bare system call, safe here.)
            (void)::sched_yield();
            now = stage.load(std::memory_order_acquire);
        } else if (now == Stage::idle) {
            if (stage.compare_exchange_weak(now, Stage::abandoned, std::memory_order_acq_rel))
                break;
        } else if (now == Stage::writing) {
            // Once renamed, the file has its whole new content and the name is gone; before,
            // the rename now fails and the old content stays.
            if (stage.compare_exchange_weak(now, Stage::abandoned_writing, std::memory_order_acq_rel)) {
                (void)::unlinkat(published_dir, published_name, 0);
                break;
            }
        } else {
            // Given up already, perhaps by a handler on another thread that has yet to remove
            // the file: removing it twice is harmless.
            if (now == Stage::abandoned_writing)
                (void)::unlinkat(published_dir, published_name, 0);
            break;
        }
    }
    errno = saved_errno;
}

} // namespace kelvo
