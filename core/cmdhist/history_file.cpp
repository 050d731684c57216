/*
 * Builds the name and text of command history files, writes them, reads them back and parses them
 * into lines. history_file_text joins entries with CR LF, and write_history_file stores such
 * content through BufferedFile, replacing any earlier file. read_history_file returns the raw
 * bytes. parse_history_file decodes those bytes as UTF-8, strips leading BOMs, splits on LF and
 * drops empty lines. Failures come back as a std::error_code built from errno.
 */
#include "core/cmdhist/history_file.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <span>
#include <unistd.h>

#include "core/dispatch/line_text.hpp"
#include "core/files/buffered_file.hpp"

namespace kelvo {
namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

} // namespace

std::string history_file_name(const LocalTime& time)
{
    char name[64];
    // Each field is printed with at least two digits and no year, e.g. month 3, day 7, 13:05:09
    // gives "CmdLog_0307_130509.txt".
    std::snprintf(name, sizeof name, "CmdLog_%02d%02d_%02d%02d%02d.txt", time.month, time.day, time.hour, time.minute,
                  time.second);
    return name;
}

std::string history_file_text(const std::vector<HistoryEntry>& entries)
{
    std::string out;
    for (const HistoryEntry& entry : entries) {
        out += entry.text;
        out += "\r\n";
    }
    return out;
}

std::vector<std::string> parse_history_file(std::string_view bytes)
{
    // Decoding as UTF-8 turns each invalid sequence into U+FFFD before the text is split.
    const std::string text = decode_line(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), true);
    std::string_view rest = text;
    constexpr std::string_view bom = "\xEF\xBB\xBF"; // U+FEFF
    // Every leading BOM is removed, not just the first.
    while (rest.starts_with(bom))
        rest.remove_prefix(bom.size());

    std::vector<std::string> lines;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a line feed is still taken, since npos empties the rest.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // One CR belongs to a CR LF end; any further CRs at the end go as well.
        while (line.ends_with('\r'))
            line.remove_suffix(1);
        // Empty lines, including lines that held only CRs, are skipped, so empty entries do not
        // survive a write and read back.
        if (!line.empty())
            lines.emplace_back(line);
    }
    return lines;
}

std::error_code write_history_file(const std::filesystem::path& path, std::string_view content)
{
    // O_TRUNC replaces any earlier content, and the 0666 mode is narrowed by the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return last_error();
    BufferedFile file(fd);
    if (std::error_code error = file.write(content)) {
        // On a failed write, abort() is called instead of close(), and the write's error is what
        // the caller gets.
        file.abort();
        return error;
    }
    return file.close();
}

std::error_code read_history_file(const std::filesystem::path& path, std::string& bytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return last_error();
    std::array<char, 65536> chunk;
    std::error_code error;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0) {
            // An interrupted read is retried, and any other error ends the loop.
            if (errno == EINTR)
                continue;
            error = last_error();
            break;
        }
        if (n == 0)
            break;
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    // After an error the caller gets no partial content.
    if (error)
        bytes.clear();
    return error;
}

} // namespace kelvo
