#pragma once
// Directories that sit next to the running executable, so the tool finds its own files and
// keeps its logs together wherever it was unpacked.

#include <filesystem>

namespace kelvo {

// The directory holding the running executable (the parent of the resolved /proc/self/exe),
// or "." when that path or its parent cannot be obtained.
std::filesystem::path exe_dir();

// exe_dir() / "log": the serial logs offered by default and all capture files go there.
std::filesystem::path default_log_dir();

// exe_dir() / "Setting.json": the settings travel with the program.
std::filesystem::path settings_path();

} // namespace kelvo
