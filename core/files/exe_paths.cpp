#include "core/files/exe_paths.hpp"

#include <system_error>

namespace kelvo {

std::filesystem::path exe_dir()
{
    // The kernel's link already holds the resolved path (no symlinks, absolute).
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    std::filesystem::path dir = exe.parent_path();
    if (dir.empty())
        return ".";
    return dir;
}

std::filesystem::path default_log_dir() { return exe_dir() / "log"; }

std::filesystem::path settings_path() { return exe_dir() / "Setting.json"; }

} // namespace kelvo
