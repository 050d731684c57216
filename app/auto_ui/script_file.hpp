#pragma once
// Reading and creating auto-script files. The runner must never mistake a file it could not
// read for an empty script, and Edit must never truncate a script that is already there.

#include <filesystem>
#include <optional>
#include <string>

namespace kelvo {

// The whole file as UTF-8 text, or nothing when it is missing, is not a regular file (a
// directory, a FIFO, a device), cannot be read or is not valid UTF-8.
std::optional<std::string> read_script_file(const std::filesystem::path& path);

// Creates the file empty; fails when anything is already there. Gives the system's error
// text on failure.
std::optional<std::string> create_script_file(const std::filesystem::path& path);

// Whether the file's status can be read (it exists and the way to it is open to us).
bool file_status_readable(const std::filesystem::path& path);

} // namespace kelvo
