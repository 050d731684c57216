// Every function that answers a failure is [[nodiscard]], read from the sources, so that the
// compiler refuses a failure that is dropped. A failure is a `Failure` (bare, in a
// `std::optional` or as `OrFailure<V>`), the file layer's `std::error_code`, or one of the
// project's own result types (result_types), wherever it stands in the answer's type. The
// standard types cannot carry the attribute themselves, so the function's own mark holds
// them; a result type of the project's that carries the mark itself holds its bare answers.
// Each failure names the file and the function that lacks it.
#include <gtest/gtest.h>

#include <cctype>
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

// The project's own types that carry a failure, beside a value or in its place. They count as
// failures wherever they stand in an answer, as Failure does: bare, in a std::optional or in a
// std::variant. Add a new result type here; one named like a result (result_like) in
// app/ or core/ that is missing fails the test. An alias of a std::variant or std::optional
// that holds a failure (CliResult) is found in the sources and needs no line here.
const std::set<std::string> result_types = {
    "CommandLineStart",  // the command line's warnings, or the exit status of --help
    "NumberedFile",      // a created file, every name taken, or the system's error
    "ReadResult",        // a port read: bytes, a time-out, or the failure's text
    "ReplaceFailure",    // the step of a file replacement that failed, with its error
    "ScriptError",       // a script refused, with its line
    "ScriptFileRefusal", // a script file missing, unreadable (and why) or too large
};

// The type names whose mention makes an answer a failure.
const std::set<std::string> standard_failures = {"std::error_code", "Failure", "OrFailure"};

// The name of a type that is named like a result, which result_types must then name.
const std::regex result_like(R"(\w*(?:Error|Failure|Refusal|Result))");

struct Source {
    std::string file; // from the checkout's top
    std::string code; // code_only of its text
};

// What the sources declare about failures: every type name that makes an answer one, and the
// types that carry [[nodiscard]] themselves, whose bare answers the compiler holds already.
struct FailureTypes {
    std::set<std::string> names;
    std::set<std::string> nodiscard;
};

// `name` without the project's namespace.
std::string unqualified(std::string name) { return name.starts_with("kelvo::") ? name.substr(7) : name; }

bool names_a_failure(const std::string& type, const FailureTypes& types)
{
    static const std::regex name(R"([A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)");
    for (std::sregex_iterator it(type.begin(), type.end(), name), end; it != end; ++it)
        if (types.names.count(unqualified(it->str())) > 0)
            return true;
    return false;
}

// A type declared: `struct [[nodiscard]] ReadResult {`, `using CliResult = std::variant<…>;`.
struct TypeDeclaration {
    std::string file;
    std::string name;
    bool nodiscard = false;
    std::string alias_of; // the type a `using` names, else empty
};

// The types `source` declares. Only the places where a keyword stands are searched: std::regex
// over the whole text would take many times as long.
std::vector<TypeDeclaration> type_declarations(const Source& source)
{
    static const std::regex declaration(
        R"((?:struct|class|enum|using)\s+(?:class\s+)?(\[\[nodiscard\]\]\s*)?([A-Za-z_]\w*)(?:\s*=\s*([^;]*))?)");
    const std::string& code = source.code;
    const auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    std::vector<TypeDeclaration> found;
    std::set<std::size_t> names_at; // "enum class" is found from both its words
    for (const std::string keyword : {"struct", "class", "enum", "using"}) {
        for (std::size_t at = code.find(keyword); at != std::string::npos; at = code.find(keyword, at + 1)) {
            const std::size_t after = at + keyword.size();
            if ((at > 0 && is_word(code[at - 1])) || (after < code.size() && is_word(code[after])))
                continue;
            std::smatch m;
            if (std::regex_search(code.cbegin() + static_cast<long>(at), code.cend(), m, declaration,
                                  std::regex_constants::match_continuous) &&
                names_at.insert(at + static_cast<std::size_t>(m.position(2))).second)
                found.push_back({source.file, m[2].str(), m[1].matched, keyword == "using" ? m[3].str() : ""});
        }
    }
    return found;
}

FailureTypes failure_types(const std::vector<Source>& sources)
{
    FailureTypes types;
    types.names = standard_failures;
    types.names.insert(result_types.begin(), result_types.end());
    std::vector<TypeDeclaration> aliases;
    for (const Source& source : sources) {
        for (TypeDeclaration& d : type_declarations(source)) {
            if (d.nodiscard)
                types.nodiscard.insert(d.name);
            if (d.alias_of.starts_with("std::variant") || d.alias_of.starts_with("std::optional"))
                aliases.push_back(std::move(d));
        }
    }
    // An alias of an alias is found on a later round.
    for (std::size_t before = 0; before != types.names.size();) {
        before = types.names.size();
        for (const TypeDeclaration& alias : aliases)
            if (names_a_failure(alias.alias_of, types))
                types.names.insert(alias.name);
    }
    return types;
}

// A type as an answer names it: "std::optional<Failure>", "kelvo::ReadResult".
const std::string type_name = R"([A-Za-z_]\w*(?:::[A-Za-z_]\w*)*(?:\s*<[^;{}()=]*>)?)";

// The answer's type written after the parameters, as in `auto f(int a) const -> Failure`, of a
// declaration whose parameters begin at `from`; empty when there is none.
std::string trailing_type(const std::string& code, std::size_t from)
{
    static const std::regex arrow(R"(\s*(?:(?:const\b|volatile\b|noexcept\b(?:\s*\([^()]*\))?|&&?)\s*)*->\s*()" +
                                  type_name + ")");
    int depth = 1;
    std::size_t at = from;
    for (; at < code.size() && depth > 0; ++at)
        depth += code[at] == '(' ? 1 : code[at] == ')' ? -1 : 0;
    std::smatch m;
    if (depth > 0 || !std::regex_search(code.cbegin() + static_cast<long>(at), code.cend(), m, arrow,
                                        std::regex_constants::match_continuous))
        return "";
    return m[1].str();
}

// The functions of `code` that answer a failure, declared or defined, in their order.
std::vector<Declaration> failure_answers(const Source& source, const FailureTypes& types)
{
    // One declaration at the start of a statement or after an access label: a template's head,
    // the attribute, specifiers, the answer's type (or `auto`, the answer's type then following
    // the parameters), the name and the opening parenthesis. A variable, a parameter, a
    // lambda's answer or a std::function's type is none.
    static const std::regex declaration(R"((?:^|[^:]:)\s*(?:template\s*<[^;{}()]*?>\s*)?)"
                                        R"((\[\[nodiscard\]\]\s*)?((?:(?:static|virtual|inline|constexpr|friend)\s+)*))"
                                        "(" +
                                        type_name + R"()\s+([A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)\s*\()");
    const std::string& code = source.code;
    std::vector<Declaration> found;
    std::size_t start = 0;
    while (start < code.size()) {
        const std::size_t end = std::min(code.find_first_of(";{}", start), code.size());
        const std::string statement = code.substr(start, end - start);
        std::smatch m;
        if (std::regex_search(statement, m, declaration)) {
            // After `auto` the answer follows the parameters, which are read in the whole code
            // rather than the statement: a parameter's default may hold braces.
            const std::size_t parameters = start + static_cast<std::size_t>(m.position(0) + m.length(0));
            const std::string answer = m[3].str() == "auto" ? trailing_type(code, parameters) : m[3].str();
            if (names_a_failure(answer, types)) {
                const bool marked = m[1].matched || types.nodiscard.count(unqualified(answer)) > 0;
                found.push_back({source.file, m[4].str(), marked, m[2].str().find("friend") != std::string::npos});
            }
        }
        start = end + 1;
    }
    return found;
}

std::vector<Source> read_sources()
{
    const fs::path top = KELVO_SOURCE_DIR;
    std::vector<Source> sources;
    for (const char* folder : {"app", "core", "tests", "bench", "fuzz"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp"))
                continue;
            std::ifstream in(entry.path());
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            sources.push_back({fs::relative(entry.path(), top).generic_string(), code_only(text)});
        }
    }
    return sources;
}

std::vector<Declaration> read_failure_answers(const std::vector<Source>& sources, const FailureTypes& types)
{
    std::vector<Declaration> found;
    for (const Source& source : sources)
        for (Declaration& d : failure_answers(source, types))
            found.push_back(std::move(d));
    return found;
}

// The types of app/ and core/ named like a result that are no failure the reader knows, one a
// line: each is to be added to result_types (or named otherwise when it carries no failure).
std::string unlisted_results(const std::vector<Source>& sources, const FailureTypes& types)
{
    std::string text;
    for (const Source& source : sources)
        if (source.file.starts_with("app/") || source.file.starts_with("core/"))
            for (const TypeDeclaration& d : type_declarations(source))
                if (std::regex_match(d.name, result_like) && types.names.count(d.name) == 0)
                    text += "  " + d.file + ": " + d.name + "\n";
    return text;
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
    const std::vector<Source> sources = {{file, code_only(text)}};
    std::string out;
    for (const Declaration& d : failure_answers(sources[0], failure_types(sources)))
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
        {"a template",
         "template <typename N>\n[[nodiscard]] std::variant<N, ScriptError> number(int t);\n"
         "template <typename V>\nOrFailure<V> parse(int t);",
         "[[nodiscard]] number;parse;"},
        {"a definition apart", "std::optional<Failure> Writer::close()\n{\n    return std::nullopt;\n}",
         "Writer::close;"},
        {"a friend", "    friend OrFailure<Thread> spawn(int);", "friend spawn;"},
        {"no function",
         "if (const std::optional<Failure> error = stop())\n    show(*error);\n"
         "void show(const Failure& f);\nbool send(const OrFailure<At>& c);\n"
         "auto spawn = [](int) -> OrFailure<Thread> { return Failure{\"x\"}; };\n"
         "using Spawn = std::function<OrFailure<Thread>(int)>;\n"
         "EXPECT_EQ(parse(t), OrFailure<int>(5));\nreturn std::get<Failure>(r).text;\n"
         "const std::error_code ec = flush();\nstd::error_code ignored;\n"
         "std::vector<NumberedLine> numbered_lines(std::string_view t);",
         ""},
        {"the system's error and the project's results",
         "std::error_code flush();\n[[nodiscard]] std::optional<ReplaceFailure> replace_file(int b);\n"
         "std::variant<ParsedScript, kelvo::ScriptError> parse_script(std::string_view t);",
         "flush;[[nodiscard]] replace_file;parse_script;"},
        {"an alias that holds a failure, also through another",
         "using Parsed = std::variant<Args, Failure>;\nusing Maybe = std::optional<Parsed>;\n"
         "using Event = std::variant<Status, Info>;\nParsed parse(int a);\nMaybe again();\nEvent next();",
         "parse;again;"},
        {"an answer after the parameters",
         "auto write() -> std::optional<Failure>;\n[[nodiscard]] static auto open(int a) -> OrFailure<Port>;\n"
         "virtual auto set(std::function<void(int)> f) const noexcept(true) -> Failure = 0;\n"
         "auto Writer::close(Options o = {}) & -> std::error_code\n{\n    return {};\n}\n"
         "auto count() -> int;\nauto name() const;\nauto f = [](int) -> Failure { return {}; };",
         "write;[[nodiscard]] open;set;Writer::close;"},
        {"a result type that carries the mark itself holds only its bare answers",
         "struct [[nodiscard]] ReadResult {\n    int count;\n};\nReadResult read(int t);\n"
         "std::optional<ReadResult> peek();\nauto wait(int t) -> ReadResult;",
         "[[nodiscard]] read;peek;[[nodiscard]] wait;"},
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

    const std::vector<Source> sources = {{"core/a.hpp",
                                          "struct WriteResult {};\nenum class [[nodiscard]] LoadError {};\n"
                                          "using CliResult = std::variant<int, Failure>;\nstruct ReadResult;"},
                                         {"tests/a.cpp", "struct RunResult {};"}};
    EXPECT_EQ(unlisted_results(sources, failure_types(sources)),
              "  core/a.hpp: WriteResult\n  core/a.hpp: LoadError\n");
}

struct SourcesRead {
    std::vector<Source> sources = read_sources();
    FailureTypes types = failure_types(sources);
    std::vector<Declaration> declarations = read_failure_answers(sources, types);
};

// Read once for the tests below: the expressions take a while over the whole tree.
const SourcesRead& sources_read()
{
    static const SourcesRead read;
    return read;
}

TEST(FailuresInTheSources, AreRead)
{
    // Guards the guard: a reader that found nothing would pass.
    const std::vector<Declaration>& declarations = sources_read().declarations;
    EXPECT_GT(declarations.size(), 50U);
    const auto has = [&](const std::string& file, const std::string& name) {
        for (const Declaration& d : declarations)
            if (d.file == file && d.name == name)
                return true;
        return false;
    };
    EXPECT_TRUE(has("core/scope/scope_csv_writer.hpp", "close"));
    EXPECT_TRUE(has("app/controller/controller.hpp", "start"));
    EXPECT_TRUE(has("core/text/failure.hpp", "failure"));
    EXPECT_TRUE(has("core/history/history_file.hpp", "write_history_file"));
    EXPECT_TRUE(has("core/serial/serial_port.hpp", "read"));
    EXPECT_TRUE(has("core/files/replace_file.hpp", "replace_file"));
    EXPECT_TRUE(has("app/command_line/command_line.hpp", "parse_command_line"));
}

TEST(FailuresInTheSources, EveryFunctionThatAnswersOneIsNodiscard)
{
    EXPECT_EQ(unmarked(sources_read().declarations), "");
}

TEST(FailuresInTheSources, EveryTypeNamedLikeAResultIsKnown)
{
    EXPECT_EQ(unlisted_results(sources_read().sources, sources_read().types), "");
}

} // namespace
} // namespace kelvo
