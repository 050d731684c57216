#include "core/files/regular_file.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kelvo {
namespace {

class FileErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "kelvo.file"; }
    std::string message(int value) const override
    {
        switch (static_cast<FileErrc>(value)) {
        case FileErrc::not_regular_file: return "not a regular file";
        case FileErrc::too_large: return "file too large";
        }
        return "unknown file error";
    }
};

[[nodiscard]] std::error_code last_error() { return {errno, std::generic_category()}; }

// Why a file of this kind is not opened: a directory says so in the system's words.
[[nodiscard]] std::error_code refusal(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return {EISDIR, std::generic_category()};
    return FileErrc::not_regular_file;
}

// Owns a descriptor until it is released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Opens without waiting: O_NONBLOCK keeps a FIFO from holding the thread until a peer
// comes, O_NOCTTY keeps a terminal from becoming ours. Then only a regular file passes.
// On success `fd` is the open descriptor, the caller's to close.
[[nodiscard]] std::error_code open_regular(const std::filesystem::path& path, int flags, int& fd_out)
{
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return last_error();
    Descriptor file(fd);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return last_error();
    if (std::error_code error = refusal(status))
        return error;
    // Regular files ignore the flag, but whoever writes later must not see EAGAIN.
    const int status_flags = ::fcntl(file.get(), F_GETFL);
    if (status_flags >= 0)
        (void)::fcntl(file.get(), F_SETFL, status_flags & ~O_NONBLOCK);
    fd_out = file.release();
    return {};
}

} // namespace

const std::error_category& file_category()
{
    static const FileErrorCategory category;
    return category;
}

std::error_code make_error_code(FileErrc e) { return {static_cast<int>(e), file_category()}; }

std::error_code refusal_of_existing(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return refusal(status);
}

std::error_code read_regular_file(const std::filesystem::path& path, std::size_t limit, std::string& bytes)
{
    bytes.clear();
    int fd = -1;
    if (std::error_code error = open_regular(path, O_RDONLY, fd))
        return error;
    const Descriptor file(fd);
    struct stat status {};
    if (::fstat(file.get(), &status) == 0 && static_cast<std::uint64_t>(status.st_size) > limit)
        return FileErrc::too_large;

    std::array<char, 65536> chunk{};
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const std::error_code error = last_error();
            bytes.clear();
            return error;
        }
        if (n == 0)
            return {};
        // A file that grows while it is read stops at the limit all the same.
        if (static_cast<std::size_t>(n) > limit - bytes.size()) {
            bytes.clear();
            return FileErrc::too_large;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
}

std::error_code open_regular_for_writing(const std::filesystem::path& path, BufferedFile& file)
{
    // Something other than a regular file is not even opened: opening a device for writing
    // can have effects of its own.
    if (std::error_code error = refusal_of_existing(path))
        return error;
    int fd = -1;
    if (std::error_code error = open_regular(path, O_WRONLY | O_CREAT, fd))
        return error;
    Descriptor opened(fd);
    // Emptied only now that it is known to be a regular file.
    if (::ftruncate(opened.get(), 0) != 0)
        return last_error();
    file = BufferedFile(opened.release());
    return {};
}

} // namespace kelvo
