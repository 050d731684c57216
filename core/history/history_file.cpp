/*
 * Builds, parses, writes and reads command-history files: texts are joined with CR LF and saved
 * through replace_file, and read bytes are size-limited, decoded and split back into non-empty
 * lines.
 */
#include "core/history/history_file.hpp"

#include <cstdint>
#include <cstdio>
#include <span>

#include "core/dispatch/line_text.hpp"
#include "core/files/regular_file.hpp"
#include "core/files/replace_file.hpp"

namespace kelvo {

std::string history_file_name(const LocalTime& time)
{
    char name[64];
    // Each field gets at least two digits, and snprintf never writes past the 64 bytes of name.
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
    // Decoding comes before the split, so byte-order marks and line ends are looked for in the
    // decoded text.
    const std::string text =
        decode_line(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), true);
    std::string_view rest = text;
    constexpr std::string_view bom = "\xEF\xBB\xBF"; // U+FEFF
    // A loop rather than one check, so several marks in a row at the start all go.
    while (rest.starts_with(bom))
        rest.remove_prefix(bom.size());

    std::vector<std::string> lines;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // One CR belongs to a CR LF end; any further CRs at the end go as well.
        while (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty())
            lines.emplace_back(line);
    }
    return lines;
}

std::error_code write_history_file(const std::filesystem::path& path, std::string_view content)
{
    // A save that fails part way must not cost the history that was there.
    if (const std::optional<ReplaceFailure> failed = replace_file(path, content))
        return failed->error;
    return {};
}

std::error_code read_history_file(const std::filesystem::path& path, std::string& bytes)
{
    return read_regular_file(path, max_history_file_bytes, bytes);
}

} // namespace kelvo
