#pragma once
// Reading and creating auto-script files. The runner must never mistake a file it could not
// read for an empty script, and Edit must never truncate a script that is already there.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "core/text/failure.hpp"

namespace kelvo {

// Scripts are written by people: a file beyond this is not one, and is not run.
inline constexpr std::size_t max_script_file_bytes = 1024 * 1024;

// A kind rather than a Failure's text: the script feature words the two differently.
enum class ScriptFileRefusal {
    Unreadable, // missing, not a regular file (a directory, a FIFO, a device), unreadable or not UTF-8
    TooLarge,   // larger than max_script_file_bytes
};

// The whole file as UTF-8 text, or why it is not run.
[[nodiscard]] std::variant<std::string, ScriptFileRefusal> read_script_file(const std::filesystem::path& path);

// Creates the file empty; fails when anything is already there. Gives the system's error
// text on failure.
[[nodiscard]] std::optional<Failure> create_script_file(const std::filesystem::path& path);

// Whether the file's status can be read (it exists and the way to it is open to us).
bool file_status_readable(const std::filesystem::path& path);

} // namespace kelvo
