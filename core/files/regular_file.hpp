#pragma once
// The files a user names (serial logs, scope CSV files, histories, scripts, the settings)
// are opened only when they are regular files. A FIFO would hold the opening thread until a
// peer comes, and a device could feed bytes without end or swallow them without a word; so
// neither is opened in a way that waits, and either is refused with its own error.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "core/files/buffered_file.hpp"

namespace kelvo {

enum class FileErrc {
    not_regular_file = 1, // "not a regular file"
    too_large,            // "file too large"
};

const std::error_category& file_category();
[[nodiscard]] std::error_code make_error_code(FileErrc e);

// Reads the whole regular file at `path` into `bytes`, refusing one larger than `limit`
// bytes (also when it grows past it while being read). On any error `bytes` is empty.
[[nodiscard]] std::error_code read_regular_file(const std::filesystem::path& path, std::size_t limit,
                                                std::string& bytes);

// Opens `path` for writing: a regular file there is emptied, a missing one is created (mode
// 0666 before the umask). Anything else there is refused untouched. `file` is only replaced
// on success.
[[nodiscard]] std::error_code open_regular_for_writing(const std::filesystem::path& path, BufferedFile& file);

// Why what stands at `path` (links followed) is not to be opened: EISDIR for a directory,
// FileErrc::not_regular_file for a FIFO, a device or a socket. Nothing for a regular file, a
// missing one or one whose status cannot be read.
[[nodiscard]] std::error_code refusal_of_existing(const std::filesystem::path& path);

} // namespace kelvo

template <>
struct std::is_error_code_enum<kelvo::FileErrc> : std::true_type {
};
