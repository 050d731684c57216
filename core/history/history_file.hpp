#pragma once
// Command-history files: UTF-8 text, one command per line, each line ended by CR LF when
// written. Reading is forgiving: LF or CR LF line ends, a last line without an end, leading
// byte-order marks, stray CRs at line ends and invalid UTF-8 (replaced by U+FFFD).

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/history/history_list.hpp"
#include "core/files/local_time.hpp"

namespace kelvo {

// Histories are typed by people: a file beyond this is not one, and is not loaded.
inline constexpr std::size_t max_history_file_bytes = 1024 * 1024;

// The name offered by the save dialog: "CmdLog_" month day "_" hour minute second ".txt",
// each two digits (12 March, 09:45:07 -> "CmdLog_0312_094507.txt").
std::string history_file_name(const LocalTime& time);

// Every entry's text followed by CR LF, oldest first; empty for an empty list.
std::string history_file_text(const std::vector<HistoryEntry>& entries);

// The commands of a file's bytes, in file order, empty lines left out. Blanks are kept.
std::vector<std::string> parse_history_file(std::string_view bytes);

// Creates the file or replaces its whole content through a temporary file beside it, so that
// a failure leaves the old content whole. The error of the first failing step; what is not a
// regular file is refused.
[[nodiscard]] std::error_code write_history_file(const std::filesystem::path& path, std::string_view content);

// Reads the whole file into `bytes`; on an error `bytes` is left empty. What is not a
// regular file, or one larger than max_history_file_bytes, is refused.
[[nodiscard]] std::error_code read_history_file(const std::filesystem::path& path, std::string& bytes);

} // namespace kelvo
