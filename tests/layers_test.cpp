// The include graph between the folders of app/ and core/, read from the sources: the layers
// and the rules that docs/architecture.md draws hold, so the page stays true. Each failure
// names the file and the include that breaks a rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/source_tree.hpp"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;    // the including file, from the checkout's top
    std::string folder;  // its folder; app/main.cpp stands for itself
    std::string target;  // what it includes, as written
    bool system = false; // <...> rather than "..."
};

// The folder a project path belongs to: "app/scope/scope_feature.hpp" → "app/scope".
std::string folder_of(const std::string& path)
{
    if (path == "app/main.cpp")
        return path;
    return fs::path(path).parent_path().string();
}

std::vector<Include> read_includes()
{
    static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const fs::path top = KELVO_SOURCE_DIR;
    std::vector<Include> found;
    for (const char* layer : {"app", "core"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top / layer)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp"))
                continue;
            const std::string file = fs::relative(entry.path(), top).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, include_line))
                    found.push_back({file, folder_of(file), m[2].str(), m[1].str() == "<"});
        }
    }
    return found;
}

bool is_qt(const Include& i)
{
    static const std::regex qt(R"(^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/.*|qpa/.*|q[a-z0-9_]+\.h)$)");
    return i.system && std::regex_match(i.target, qt);
}

// The project folder an include names ("app/scope/x.hpp" → "app/scope"), or empty for a
// system header.
std::string included_folder(const Include& i) { return i.system ? std::string() : folder_of(i.target); }

bool under(const std::string& folder, const std::string& top) { return folder == top || folder.starts_with(top + "/"); }

// A project header is named by its path from the checkout's top, in quotes ("app/…",
// "core/…"), with no "." or ".." on the way: the rules below know a folder by that path alone,
// and a bare name or a path from the including file's folder would slip past them, as would a
// project path in angle brackets. (A bare name of a header in another folder does not build
// either: only the generated QML type registration has the folders of app/ on its include
// path. One of the file's own folder does, since a quoted include is looked for there first.)
bool names_its_layer_path(const Include& i)
{
    const bool project = i.target.starts_with("app/") || i.target.starts_with("core/");
    if (i.system)
        return !project;
    return project && fs::path(i.target).lexically_normal().generic_string() == i.target;
}

// Every include for which `broken` holds, one line each.
std::string offenders(const std::vector<Include>& includes, const std::function<bool(const Include&)>& broken)
{
    std::string text;
    for (const Include& i : includes)
        if (broken(i))
            text += "  " + i.file + ": " + (i.system ? "<" : "\"") + i.target + (i.system ? ">" : "\"") + "\n";
    return text;
}

// The bottom of the core: the small shared rules (failures, UTF-8 bytes, white space,
// deadlines) that every other folder may build on, and which build on nothing of the project's.
const std::set<std::string> core_bottom = {"core/text", "core/timing"};

class Layers : public ::testing::Test {
protected:
    const std::vector<Include> includes = read_includes();
    const std::set<std::string> features = feature_folders();

    bool is_feature(const std::string& folder) const { return features.count(folder) > 0; }
    bool is_entry_point(const std::string& folder) const { return folder == "app/main.cpp" || folder == "app/main"; }
};

TEST_F(Layers, AreReadFromTheSources)
{
    // Guards the guard: a reader that found nothing would pass every rule.
    EXPECT_GT(includes.size(), 500U);
    EXPECT_TRUE(features.count("app/scope"));
    EXPECT_TRUE(features.count("app/window"));
    EXPECT_FALSE(features.count("app/state"));
    // A bottom folder renamed or gone would hold nothing.
    for (const std::string& bottom : core_bottom)
        EXPECT_TRUE(std::any_of(includes.begin(), includes.end(), [&](const Include& i) { return i.folder == bottom; }))
            << "no include read from " << bottom;
}

TEST(LayerPath, IsTheOnlyWayToNameAProjectHeader)
{
    struct Case {
        const char* target;
        bool system;
        bool named;
    };
    const Case cases[] = {
        {"app/log_view/log_view_feature.hpp", false, true},
        {"core/text/failure.hpp", false, true},
        {"log_view_feature.hpp", false, false},
        {"../log_view/log_view_feature.hpp", false, false},
        {"./scope_feature.hpp", false, false},
        {"app/scope/../log_view/log_view_feature.hpp", false, false},
        {"app//scope/scope_feature.hpp", false, false},
        {"tests/support/temp_dir.hpp", false, false},
        {"app/log_view/log_view_feature.hpp", true, false},
        {"QString", true, true},
        {"vector", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names_its_layer_path({"app/scope/scope_feature.cpp", "app/scope", c.target, c.system}), c.named)
            << (c.system ? "<" : "\"") << c.target << (c.system ? ">" : "\"");
}

TEST_F(Layers, EveryProjectIncludeNamesItsLayerPath)
{
    EXPECT_EQ(offenders(includes, [](const Include& i) { return !names_its_layer_path(i); }), "");
}

TEST_F(Layers, TheCoreIncludesOnlyTheCoreAndNoQt)
{
    EXPECT_EQ(offenders(includes,
                        [](const Include& i) {
                            return under(i.folder, "core") &&
                                   (is_qt(i) || (!i.system && !under(included_folder(i), "core")));
                        }),
              "");
}

TEST_F(Layers, TheWorkerIncludesOnlyTheCoreAndItselfAndNoQt)
{
    EXPECT_EQ(offenders(includes,
                        [](const Include& i) {
                            if (!under(i.folder, "app/worker"))
                                return false;
                            const std::string to = included_folder(i);
                            return is_qt(i) || (!i.system && !under(to, "core") && !under(to, "app/worker"));
                        }),
              "");
}

TEST_F(Layers, NoFeatureIncludesAnother)
{
    EXPECT_EQ(offenders(includes,
                        [this](const Include& i) {
                            const std::string to = included_folder(i);
                            return is_feature(i.folder) && is_feature(to) && to != i.folder;
                        }),
              "");
}

TEST_F(Layers, OnlyTheEntryPointIncludesTheControllerOrItself)
{
    EXPECT_EQ(offenders(includes,
                        [this](const Include& i) {
                            const std::string to = included_folder(i);
                            if (to == i.folder)
                                return false;
                            return (to == "app/controller" && !is_entry_point(i.folder)) ||
                                   (to == "app/main" && i.folder != "app/main.cpp" && i.folder != "app/main");
                        }),
              "");
}

TEST_F(Layers, HelpersBelowTheFeaturesIncludeNoFeature)
{
    EXPECT_EQ(offenders(includes,
                        [this](const Include& i) {
                            const bool helper = under(i.folder, "app") && !is_feature(i.folder) &&
                                                !is_entry_point(i.folder) && i.folder != "app/controller";
                            return helper && is_feature(included_folder(i));
                        }),
              "");
}

// A circle among the folders under `top` ("app", "core"), as "a -> b -> a", or empty when
// each folder's includes lead down, never back to it.
std::string circle_among(const std::vector<Include>& includes, const std::string& top)
{
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& i : includes) {
        const std::string to = included_folder(i);
        if (under(i.folder, top) && under(to, top) && to != i.folder)
            edges[i.folder].insert(to);
    }
    // Depth-first: a folder met again while still on the path closes a circle.
    std::map<std::string, int> state; // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string circle;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& next : edges[folder]) {
            if (!circle.empty())
                break;
            if (state[next] == 1) {
                for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at)
                    circle += *at + " -> ";
                circle += next;
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, to] : edges)
        if (state[folder] == 0 && circle.empty())
            visit(folder);
    return circle;
}

TEST_F(Layers, TheFoldersOfTheAppFormNoCircle) { EXPECT_EQ(circle_among(includes, "app"), ""); }

TEST_F(Layers, TheFoldersOfTheCoreFormNoCircle) { EXPECT_EQ(circle_among(includes, "core"), ""); }

TEST_F(Layers, TheBottomOfTheCoreIncludesNoOtherFolder)
{
    EXPECT_EQ(offenders(includes,
                        [](const Include& i) {
                            for (const std::string& bottom : core_bottom)
                                if (under(i.folder, bottom))
                                    return !i.system && !under(included_folder(i), bottom);
                            return false;
                        }),
              "");
}

} // namespace
} // namespace kelvo
