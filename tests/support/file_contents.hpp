#pragma once
// Reading back what the program wrote, for tests.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelvo {

// The whole file as bytes (std::string or std::vector<std::uint8_t>); empty when unreadable.
template <typename Container = std::string>
Container read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Container(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names of the entries of a directory, sorted.
inline std::vector<std::string> file_names(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kelvo
