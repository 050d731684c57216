#include "app/auto_ui/script_file.hpp"

#include <QByteArrayView>
#include <QStringDecoder>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/regular_file.hpp"

namespace kelvo {
namespace {

bool is_valid_utf8(const std::string& bytes)
{
    // Stateless: a character cut off at the end of the file is an error, not one held back
    // for more bytes that never come.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: the text is only converted (and checked) when it becomes a QString.
    const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

} // namespace

std::optional<std::string> read_script_file(const std::filesystem::path& path)
{
    std::string text;
    if (read_regular_file(path, SIZE_MAX, text) || !is_valid_utf8(text))
        return std::nullopt;
    return text;
}

std::optional<std::string> create_script_file(const std::filesystem::path& path)
{
    // O_EXCL: a file that appeared meanwhile, or one whose status we could not read, is left
    // alone instead of being emptied.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return std::system_category().message(errno);
    ::close(fd);
    return std::nullopt;
}

bool file_status_readable(const std::filesystem::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

} // namespace kelvo
