#pragma once
// The checkout's own files, for the tests that hold the sources to docs/architecture.md.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace kelvo {

// A file of the checkout, whole, by its path from the checkout's top; empty if it is missing.
inline std::string read_source(const std::string& path)
{
    std::ifstream in(std::filesystem::path(KELVO_SOURCE_DIR) / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folders of app/ that hold a feature: those with a class deriving from ControllerFeature,
// named *_feature.hpp (app/feature/ holds the interface itself).
inline std::set<std::string> feature_folders()
{
    namespace fs = std::filesystem;
    std::set<std::string> features;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KELVO_SOURCE_DIR) / "app")) {
        if (!entry.is_directory() || entry.path().filename() == "feature")
            continue;
        for (const fs::directory_entry& file : fs::directory_iterator(entry.path()))
            if (file.path().filename().string().ends_with("_feature.hpp"))
                features.insert("app/" + entry.path().filename().string());
    }
    return features;
}

} // namespace kelvo
