#include "core/files/replace_file.hpp"

#include <atomic>
#include <cerrno>
#include <string>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/regular_file.hpp"

namespace kelvo {
namespace {

std::error_code errno_code(int err) { return {err, std::generic_category()}; }

// The file that `path` names once every symbolic link in its last component is followed,
// so that a save replaces the file a link leads to instead of the link. A link that leads
// nowhere names the file it would create. ELOOP after as many links as the kernel follows.
std::variant<std::filesystem::path, std::error_code> follow_links(std::filesystem::path path)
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

    // A name of our own in the same directory (rename only replaces within one file
    // system); O_EXCL keeps two writers from sharing a temporary file. The process id and a
    // sequence number make a taken name rare (a leftover of a crashed run), so a few tries
    // suffice; the bound only keeps a directory full of leftovers from holding us forever.
    constexpr int temporary_name_tries = 100;
    static std::atomic<unsigned> sequence{0};
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < temporary_name_tries && fd < 0; ++attempt) {
        temp = dir / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                      std::to_string(sequence.fetch_add(1)));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(ReplaceFailure::Step::CreateTemporary, errno_code(errno));
    }
    if (fd < 0)
        return failure(ReplaceFailure::Step::CreateTemporary, errno_code(EEXIST));

    // The replacement keeps the permissions the user gave the old file.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 07777);

    int err = 0;
    if (!write_all(fd, bytes))
        err = errno;
    else if (::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temp.c_str(), file.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return failure(ReplaceFailure::Step::Write, errno_code(err));
    }

    // Make the rename itself durable; the new content is complete either way.
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        (void)::fsync(dir_fd);
        ::close(dir_fd);
    }
    return std::nullopt;
}

} // namespace kelvo
