#pragma once
// Creating a new file under a name that is not taken yet: "{base}.{ext}", then
// "{base}_1.{ext}", "{base}_2.{ext}" and on, numbered_file_tries names in all. Rotated serial
// logs and capture files follow this rule, so an existing file is never replaced.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/files/buffered_file.hpp"

namespace kelvo {

inline constexpr int numbered_file_tries = 100;

// Every name taken is no error of the system's, so it is a status of its own beside the error
// code: the callers tell it with all_names_taken_text, a failed creation with its path and the
// system's error.
struct [[nodiscard]] NumberedFile {
    enum class Status {
        Created,       // file is open on path
        AllNamesTaken, // every one of the numbered_file_tries names exists already
        Failed,        // creating path failed for another reason, told by error
    };
    Status status = Status::Failed;
    BufferedFile file;          // open when Created
    std::filesystem::path path; // the file created, or the one whose creation failed
    std::error_code error;      // the system's error when Failed
};

// Creates the directory with all missing parents first (mode 0777 before the umask; a
// failure there shows as a failed creation), then the first free name, write only, mode 0666
// before the umask. An empty directory means the current working directory.
NumberedFile create_numbered_file(const std::filesystem::path& dir, std::string_view base, std::string_view ext);

// What the user is told when every name for "{base}.{ext}" is taken:
// "{base}.{ext}: {numbered_file_tries} files with this name already exist".
std::string all_names_taken_text(std::string_view base, std::string_view ext);

} // namespace kelvo
