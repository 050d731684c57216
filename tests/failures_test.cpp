// Every function that answers a Failure (`std::optional<Failure>`, `OrFailure<V>` or a bare
// `Failure`) is [[nodiscard]], read from the sources: the two standard types cannot carry the
// attribute themselves, so only the function's own mark makes the compiler refuse a failure
// that is dropped. Each failure names the file and the function that lacks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace kelvo {
namespace {

namespace fs = std::filesystem;

struct Declaration {
    std::string file; // from the checkout's top
    std::string name; // as written: "close", or "ScopeCsvWriter::close" outside its class
    bool nodiscard = false;
    bool friend_only = false; // a friend declaration, which can carry no attribute

    bool in_header() const { return file.ends_with(".hpp"); }
};

// `text` with its comments and the insides of its string and character literals blanked, the
// line breaks kept, so that neither a comment nor a text that reads like a declaration counts.
std::string code_only(const std::string& text)
{
    std::string out = text;
    const auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < out.size(); ++i)
            if (out[i] != '\n')
                out[i] = ' ';
    };
    static const std::regex char_literal(R"('(\\[^']{1,8}|[^'\\])')");
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            const std::size_t end = text.find('\n', i);
            blank(i, end == std::string::npos ? text.size() : end);
            i = end == std::string::npos ? text.size() : end;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = std::min(text.find("*/", i + 2), text.size() - 2) + 2;
            blank(i, end);
            i = end;
        } else if (text[i] == 'R' && i + 1 < text.size() && text[i + 1] == '"') {
            const std::size_t open = text.find('(', i);
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = std::min(text.find(close, open), text.size() - close.size()) + close.size();
            blank(i + 2, end - 1);
            i = end;
        } else if (text[i] == '"') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"' && text[end] != '\n')
                end += text[end] == '\\' ? 2 : 1;
            blank(i + 1, end);
            i = end + 1;
        } else if (std::smatch m;
                   text[i] == '\'' && std::regex_search(text.cbegin() + static_cast<long>(i), text.cend(), m,
                                                        char_literal, std::regex_constants::match_continuous)) {
            blank(i + 1, i + static_cast<std::size_t>(m.length()) - 1);
            i += static_cast<std::size_t>(m.length());
        } else {
            ++i; // also the ' of a digit separator
        }
    }
    return out;
}

// The functions of `text` that answer a Failure, declared or defined, in their order.
std::vector<Declaration> failure_answers(const std::string& file, const std::string& text)
{
    // One declaration at the start of a statement or after an access label: its attribute,
    // specifiers, the answer's type, the name and the opening parenthesis. A variable, a
    // parameter, a lambda's answer or a std::function's type is none.
    static const std::regex declaration(
        R"((?:^|[^:]:)\s*(\[\[nodiscard\]\]\s*)?((?:(?:static|virtual|inline|constexpr|friend)\s+)*))"
        R"((?:std::optional<\s*(?:kelvo::)?Failure\s*>|(?:kelvo::)?OrFailure<[^;{}()=]*?>|(?:kelvo::)?Failure))"
        R"(\s+([A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)\s*\()");
    const std::string code = code_only(text);
    std::vector<Declaration> found;
    std::size_t start = 0;
    while (start < code.size()) {
        const std::size_t end = std::min(code.find_first_of(";{}", start), code.size());
        const std::string statement = code.substr(start, end - start);
        std::smatch m;
        if (std::regex_search(statement, m, declaration))
            found.push_back({file, m[3].str(), m[1].matched, m[2].str().find("friend") != std::string::npos});
        start = end + 1;
    }
    return found;
}

std::vector<Declaration> read_failure_answers()
{
    const fs::path top = KELVO_SOURCE_DIR;
    std::vector<Declaration> found;
    for (const char* folder : {"app", "core", "tests", "bench", "fuzz"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp"))
                continue;
            std::ifstream in(entry.path());
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            for (Declaration& d : failure_answers(fs::relative(entry.path(), top).generic_string(), text))
                found.push_back(std::move(d));
        }
    }
    return found;
}

// The declarations of the functions whose answer may be dropped without a word from the
// compiler, one a line. A header's declaration carries the mark; a definition in a source
// file needs its own only where no header declares the function (a helper of that file).
std::string unmarked(const std::vector<Declaration>& all)
{
    std::set<std::string> marked_in_headers;
    for (const Declaration& d : all)
        if (d.in_header() && d.nodiscard)
            marked_in_headers.insert(d.name);
    std::string text;
    for (const Declaration& d : all) {
        if (d.nodiscard || d.friend_only)
            continue;
        const bool defined_apart =
            !d.in_header() && (d.name.find("::") != std::string::npos || marked_in_headers.count(d.name) > 0);
        if (!defined_apart)
            text += "  " + d.file + ": " + d.name + "\n";
    }
    return text;
}

// What the reader takes for a declaration, as "[[nodiscard]] name", "name" or "friend name".
std::string read_back(const std::string& file, const std::string& text)
{
    std::string out;
    for (const Declaration& d : failure_answers(file, text))
        out += std::string(d.nodiscard ? "[[nodiscard]] " : "") + (d.friend_only ? "friend " : "") + d.name + ";";
    return out;
}

TEST(Failures, TheReaderTellsDeclarationsFromOtherUsesOfTheTypes)
{
    struct Case {
        const char* what;
        const char* text;
        const char* read;
    };
    const Case cases[] = {
        {"marked and not", "[[nodiscard]] std::optional<Failure> write();\nstd::optional<Failure> flush();",
         "[[nodiscard]] write;flush;"},
        {"the name on the next line", "[[nodiscard]] static OrFailure<std::unique_ptr<Controller>>\n    start(int a);",
         "[[nodiscard]] start;"},
        {"after an access label and a macro",
         "class A {\n    Q_OBJECT\npublic:\n    virtual std::optional<Failure> "
         "set(const QString& t) = 0;\nprivate:\n    Failure fail(int e);\n};",
         "set;fail;"},
        {"a definition apart", "std::optional<Failure> Writer::close()\n{\n    return std::nullopt;\n}",
         "Writer::close;"},
        {"a friend", "    friend OrFailure<Thread> spawn(int);", "friend spawn;"},
        {"no function",
         "if (const std::optional<Failure> error = stop())\n    show(*error);\n"
         "void show(const Failure& f);\nbool send(const OrFailure<At>& c);\n"
         "auto spawn = [](int) -> OrFailure<Thread> { return Failure{\"x\"}; };\n"
         "using Spawn = std::function<OrFailure<Thread>(int)>;\n"
         "EXPECT_EQ(parse(t), OrFailure<int>(5));\nreturn std::get<Failure>(r).text;",
         ""},
        {"in a comment or a text",
         "// std::optional<Failure> old();\n/* Failure f(); */\n"
         "const char* s = \"Failure f();\";\nconst char* r = R\"x(OrFailure<int> g();)x\";\n"
         "int n = 1'000'000; char c = '\"'; std::optional<Failure> h();",
         "h;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_back("a.hpp", c.text), c.read) << c.what;

    EXPECT_EQ(unmarked({{"a.hpp", "open", true, false},
                        {"a.cpp", "open", false, false},
                        {"a.cpp", "A::close", false, false},
                        {"a.cpp", "helper", false, false},
                        {"b.hpp", "spawn", false, true},
                        {"b.hpp", "spawn", true, false}}),
              "  a.cpp: helper\n");
}

class FailuresInTheSources : public ::testing::Test {
protected:
    const std::vector<Declaration> declarations = read_failure_answers();
};

TEST_F(FailuresInTheSources, AreRead)
{
    // Guards the guard: a reader that found nothing would pass.
    EXPECT_GT(declarations.size(), 50U);
    const auto has = [this](const std::string& file, const std::string& name) {
        for (const Declaration& d : declarations)
            if (d.file == file && d.name == name)
                return true;
        return false;
    };
    EXPECT_TRUE(has("core/scope/scope_csv_writer.hpp", "close"));
    EXPECT_TRUE(has("app/controller/controller.hpp", "start"));
    EXPECT_TRUE(has("core/text/failure.hpp", "failure"));
}

TEST_F(FailuresInTheSources, EveryFunctionThatAnswersOneIsNodiscard) { EXPECT_EQ(unmarked(declarations), ""); }

} // namespace
} // namespace kelvo
