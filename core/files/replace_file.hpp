#pragma once
// Replacing a file's whole content so that no failure on the way (a full disk, a crash)
// leaves it torn or empty: the new content is written to a temporary file beside it, made
// durable, then renamed over the old one. Until that rename the old content stays whole.

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace kelvo {

struct ReplaceFailure {
    enum class Step {
        CreateTemporary, // no temporary file could be made beside the file
        Write,           // the content could not be written, or could not take the file's place
    };
    Step step = Step::Write;
    std::error_code error;
};

// Gives `path` the content `bytes`, creating it when missing (mode 0666 before the umask);
// a file that is replaced keeps its permissions. A symbolic link is followed: the file it
// leads to is replaced, not the link. Something other than a regular file at `path` is
// refused untouched (FileErrc::not_regular_file).
std::optional<ReplaceFailure> replace_file(const std::filesystem::path& path, std::string_view bytes);

} // namespace kelvo
