#pragma once
// Replacing a file's whole content so that no failure on the way (a full disk, a crash)
// leaves it torn or empty: the new content is written to a temporary file beside it, made
// durable, then renamed over the old one. Until that rename the old content stays whole. A
// process that ends itself at once in the middle (a second SIGTERM while it ends) leaves no
// temporary file behind either: see abandon_unfinished_replacement.

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace kelvo {

struct [[nodiscard]] ReplaceFailure {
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
[[nodiscard]] std::optional<ReplaceFailure> replace_file(const std::filesystem::path& path, std::string_view bytes);

// For a process about to end at once: removes the temporary file of the replacement under
// way, unless its rename has put it in place already, so that the file keeps its old content
// whole or has the whole new one, and nothing else is left beside it. From then on no
// replacement starts in this process: each fails at CreateTemporary (ECANCELED).
//
// Safe in a signal handler on any thread (it keeps errno): it touches only lock-free atomics
// and the directory's descriptor. It waits only while another thread is in the very call that
// creates the temporary file; the replacing thread blocks signals for that call, so a handler
// on it never waits for itself.
//
// One replacement at a time is guarded: one that another thread starts while a replacement is
// under way works as before, but may leave its temporary file behind when the process is ended
// in its middle. Only the window's thread replaces files today.
void abandon_unfinished_replacement() noexcept;

} // namespace kelvo
