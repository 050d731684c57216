/*
 * Turns a path into script text or a refusal kind, and creates empty script files without ever
 * emptying an existing one. Reading goes through the size-capped regular-file reader and then a
 * UTF-8 check, so a missing, oversized, unreadable or non-text file never reaches the runner as
 * text.
 */
#include "app/script/script_file.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/regular_file.hpp"
#include "core/text/utf8_bytes.hpp"

namespace kelvo {

std::variant<std::string, ScriptFileRefusal> read_script_file(const std::filesystem::path& path)
{
    using Kind = ScriptFileRefusal::Kind;
    std::string text;
    if (const std::error_code error = read_regular_file(path, max_script_file_bytes, text)) {
        if (error == FileErrc::too_large)
            return ScriptFileRefusal{Kind::TooLarge, {}};
        // A path that runs through a non-folder counts as missing, the same as an absent file. Any
        // other error keeps the system's message as the reason.
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
            return ScriptFileRefusal{Kind::Missing, {}};
        return ScriptFileRefusal{Kind::Unreadable, error.message()};
    }
    if (!is_valid_utf8(text))
        return ScriptFileRefusal{Kind::Unreadable, "not UTF-8 text"};
    return text;
}

std::optional<Failure> create_script_file(const std::filesystem::path& path)
{
    // O_EXCL: a file that appeared meanwhile, or one whose status we could not read, is left
    // alone instead of being emptied.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return failure(std::system_category().message(errno));
    ::close(fd);
    return std::nullopt;
}

bool file_status_readable(const std::filesystem::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

} // namespace kelvo
