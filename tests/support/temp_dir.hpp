#pragma once
// A private directory under /tmp that lives as long as its owner and takes its contents
// with it, so tests that write files or publish device links leave nothing behind.

#include <filesystem>
#include <string_view>

namespace kelvo {

class TempDir {
public:
    // Creates /tmp/<prefix>XXXXXX; throws std::system_error when that fails.
    explicit TempDir(std::string_view prefix = "kelvo-test-");
    ~TempDir();

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;

    const std::filesystem::path& path() const { return path_; }

    // `name` inside the directory (nothing is created).
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

private:
    void remove() noexcept;

    std::filesystem::path path_; // empty once moved from
};

} // namespace kelvo
