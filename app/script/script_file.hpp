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

// Why a script file is not run. A kind rather than a Failure's text: the script feature words
// each differently, and only a path with nothing at its end is called missing.
struct [[nodiscard]] ScriptFileRefusal {
    enum class Kind {
        Missing,    // nothing there, or the way to it runs through something that is no folder
        Unreadable, // there, but no script to run: `reason` says why
        TooLarge,   // larger than max_script_file_bytes
    };
    Kind kind;
    // For Unreadable: the system's words ("Is a directory", "not a regular file" for a FIFO
    // or a device, "Permission denied") or "not UTF-8 text".
    std::string reason;
};

// The whole file as UTF-8 text, or why it is not run.
[[nodiscard]] std::variant<std::string, ScriptFileRefusal> read_script_file(const std::filesystem::path& path);

// Creates the file empty; fails when anything is already there. Gives the system's error
// text on failure.
[[nodiscard]] std::optional<Failure> create_script_file(const std::filesystem::path& path);

// Whether the file's status can be read (it exists and the way to it is open to us).
bool file_status_readable(const std::filesystem::path& path);

} // namespace kelvo
