// What docs/architecture.md says of the features, held against the code: the folders its
// include graph names, the order the tick calls the features in and which features answer each
// hook. Adding a feature or a hook without telling the page fails here, naming what differs.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/source_tree.hpp"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "LogView" → "log view", "Efuse" → "efuse": a feature as the page names it, in lower case.
std::string words_of(const std::string& class_stem)
{
    std::string words;
    for (char c : class_stem) {
        if (std::isupper(static_cast<unsigned char>(c)) && !words.empty())
            words += ' ';
        words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return words;
}

// "debug, eFuse and the scope" → {"debug", "efuse", "scope"}.
std::vector<std::string> listed(std::string text)
{
    text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
    text = std::regex_replace(text, std::regex(R"(,? and )"), ", ");
    std::vector<std::string> names;
    for (std::size_t from = 0; from <= text.size();) {
        std::size_t to = text.find(',', from);
        if (to == std::string::npos)
            to = text.size();
        std::string name =
            lower(std::regex_replace(text.substr(from, to - from), std::regex(R"(^\s*(the )?|\s*$)"), ""));
        if (!name.empty())
            names.push_back(name);
        from = to + 1;
    }
    return names;
}

// The hooks a feature may answer: the virtual functions of ControllerFeature.
std::set<std::string> hooks()
{
    static const std::regex hook(R"(virtual\s+[\w:<>]+\s+(\w+)\s*\()");
    const std::string text = read_source("app/feature/controller_feature.hpp");
    std::set<std::string> names;
    for (std::sregex_iterator m(text.begin(), text.end(), hook), end; m != end; ++m)
        names.insert((*m)[1].str());
    return names;
}

// Each feature by the page's name of it, with the hooks its header overrides.
std::map<std::string, std::set<std::string>> answers()
{
    static const std::regex feature_class(R"(class\s+(\w+)Feature\b[^;{]*:\s*public\s+ControllerFeature)");
    // A name, its parameters (none of which holds parentheses) and `override` after them.
    static const std::regex overriding(R"((\w+)\s*\([^;{()]*\)[^;{()]*\boverride\b)");
    std::map<std::string, std::set<std::string>> found;
    for (const std::string& folder : feature_folders()) {
        for (const fs::directory_entry& file : fs::directory_iterator(fs::path(KELVO_SOURCE_DIR) / folder)) {
            if (!file.path().filename().string().ends_with("_feature.hpp"))
                continue;
            const std::string text = read_source(folder + "/" + file.path().filename().string());
            std::smatch m;
            if (!std::regex_search(text, m, feature_class))
                continue;
            std::set<std::string>& hooks_of = found[words_of(m[1].str())];
            for (std::sregex_iterator o(text.begin(), text.end(), overriding), end; o != end; ++o)
                hooks_of.insert((*o)[1].str());
        }
    }
    return found;
}

// The features that answer `hook`, by the page's names, in name order.
std::set<std::string> answering(const std::string& hook)
{
    std::set<std::string> names;
    for (const auto& [feature, hooks_of] : answers())
        if (hooks_of.count(hook))
            names.insert(feature);
    return names;
}

std::set<std::string> as_set(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

class ArchitecturePage : public ::testing::Test {
protected:
    const std::string page = read_source("docs/architecture.md");
};

TEST_F(ArchitecturePage, ItsIncludeGraphNamesEveryFolderOfTheAppAndEveryFeatureAsOne)
{
    std::smatch graph;
    ASSERT_TRUE(std::regex_search(page, graph, std::regex(R"(```\n(app/main\.cpp[^`]*)```)")));
    const std::string text = graph[1].str();
    std::set<std::string> named;
    static const std::regex folder(R"(app/\w+)");
    for (std::sregex_iterator m(text.begin(), text.end(), folder), end; m != end; ++m)
        named.insert(m->str());
    std::set<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KELVO_SOURCE_DIR) / "app"))
        if (entry.is_directory())
            folders.insert("app/" + entry.path().filename().string());
    named.erase("app/main"); // app/main.cpp and app/main/ are both in the graph
    folders.erase("app/main");
    EXPECT_EQ(named, folders);

    std::smatch features;
    ASSERT_TRUE(std::regex_search(text, features, std::regex(R"(every feature folder:\n([^\n]*(\n {4}[^\n]*)*))")));
    const std::string list = features[1].str();
    std::set<std::string> listed_features;
    for (std::sregex_iterator m(list.begin(), list.end(), folder), end; m != end; ++m)
        listed_features.insert(m->str());
    EXPECT_EQ(listed_features, feature_folders());
}

TEST_F(ArchitecturePage, GivesTheTickOrderTheControllerAddsTheFeaturesIn)
{
    std::smatch said;
    ASSERT_TRUE(std::regex_search(page, said, std::regex(R"(in the order they\s+were added: ([^.]*)\.)")));
    const std::string controller = read_source("app/controller/controller.cpp");
    std::vector<std::string> added;
    static const std::regex add(R"(add<(\w+)Feature>)");
    for (std::sregex_iterator m(controller.begin(), controller.end(), add), end; m != end; ++m)
        added.push_back(words_of((*m)[1].str()));
    EXPECT_EQ(listed(said[1].str()), added);
    EXPECT_EQ(as_set(added).size(), answers().size()) << "a feature the controller does not add, or adds twice";
}

TEST_F(ArchitecturePage, NamesTheFeaturesThatAnswerEachHook)
{
    const std::set<std::string> known = hooks();
    ASSERT_TRUE(known.count("on_event") && known.count("after_tick"));
    // The tick's table: a row's step is the first hook its second column names.
    static const std::regex row(R"(\n\| \d+ \| ([^|\n]*) \| ([^|\n]*) \|)");
    static const std::regex named(R"(`(\w+)`)");
    std::set<std::string> checked;
    for (std::sregex_iterator r(page.begin(), page.end(), row), end; r != end; ++r) {
        const std::string step = (*r)[1].str();
        for (std::sregex_iterator n(step.begin(), step.end(), named); n != end; ++n) {
            const std::string hook = (*n)[1].str();
            if (!known.count(hook))
                continue;
            EXPECT_EQ(as_set(listed((*r)[2].str())), answering(hook)) << "the tick's step " << hook;
            checked.insert(hook);
            break;
        }
    }
    // The hooks outside the tick: "`on_chip_changed` reaches debug, … when …".
    static const std::regex reaches(R"(`(\w+)` reaches ([^(]*?)\s*(when|\())");
    for (std::sregex_iterator r(page.begin(), page.end(), reaches), end; r != end; ++r) {
        EXPECT_EQ(as_set(listed((*r)[2].str())), answering((*r)[1].str())) << (*r)[1].str();
        checked.insert((*r)[1].str());
    }
    // Every hook but the three the start-up and the recipe tell of: a gate on the line steps
    // and two that every feature may answer once.
    std::set<std::string> told = checked;
    told.insert({"wants_lines", "on_worker_started", "install_handlers"});
    EXPECT_EQ(told, known);
}

} // namespace
} // namespace kelvo
