/*
 * Tries base.ext, then base_1.ext up to base_99.ext, opening each with O_EXCL so an existing file
 * is never reused, and hands the first new descriptor to a BufferedFile. EEXIST moves on to the
 * next name; any other open error stops at once.
 */
#include "core/files/numbered_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <system_error>

namespace kelvo {

NumberedFile create_numbered_file(const std::filesystem::path& dir, std::string_view base, std::string_view ext)
{
    std::error_code ignored;
    // A failure here is not reported; the open below then fails on that path and reports it.
    if (!dir.empty())
        std::filesystem::create_directories(dir, ignored);

    NumberedFile result;
    for (int attempt = 0; attempt < numbered_file_tries; ++attempt) {
        std::string name(base);
        if (attempt > 0)
            name += '_' + std::to_string(attempt);
        name += '.';
        name += ext;
        result.path = dir / name;

        int fd = -1;
        do {
            fd = ::open(result.path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            result.status = NumberedFile::Status::Created;
            result.file = BufferedFile(fd);
            return result;
        }
        // Only EEXIST tries the next name; result.path still names the one that failed.
        if (errno != EEXIST) {
            result.status = NumberedFile::Status::Failed;
            result.error = std::error_code(errno, std::generic_category());
            return result;
        }
    }
    result.status = NumberedFile::Status::AllNamesTaken;
    return result;
}

std::string all_names_taken_text(std::string_view base, std::string_view ext)
{
    std::string text(base);
    text += '.';
    text += ext;
    text += ": " + std::to_string(numbered_file_tries) + " files with this name already exist";
    return text;
}

} // namespace kelvo
