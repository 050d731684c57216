#include "core/script/pattern.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace kelvo {
namespace {

Pattern compiled(std::string_view source)
{
    auto result = Pattern::compile(source);
    if (auto* failure = std::get_if<Failure>(&result)) {
        ADD_FAILURE() << "\"" << source << "\" does not compile: " << failure->text;
        return std::get<Pattern>(Pattern::compile(""));
    }
    return std::get<Pattern>(std::move(result));
}

struct FindCase {
    const char* pattern;
    std::string text;
    bool found;
};

TEST(Pattern, FindsWithTheDefaultOptions)
{
    const FindCase cases[] = {
        // an empty pattern matches anything
        {"", "", true},
        {"", "ATI", true},
        // case-sensitive unless the pattern says otherwise
        {"ok", "OK", false},
        {"(?i)ok", "OK", true},
        // not multi-line: ^ and $ hold only at the ends of the whole text
        {"^OK$", "OK", true},
        {"^OK$", "x\nOK\ny", false},
        {"(?m)^OK$", "x\nOK\ny", true},
        {"OK$", "OK\n", false},
        // "." does not cross a line feed
        {"a.b", "a\nb", false},
        {"(?s)a.b", "a\nb", true},
        {"a.b", "a\rb", true},
        // Unicode-aware: characters, not bytes, and Unicode classes
        {"^.$", "\xC3\xA9", true},
        {"^\\w+$", "caf\xC3\xA9", true},
        {"\\d", "\xD9\xA3", true},
        {"\\bcaf\xC3\xA9\\b", "un caf\xC3\xA9.", true},
        {"(?i)\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", true},
        // look-around
        {"foo(?=bar)", "foobar", true},
        {"foo(?=bar)", "foobaz", false},
        {"foo(?!bar)", "foobar", false},
        {"(?<=rssi=)-\\d+", "rssi=-42", true},
        {"(?<!rssi=)-\\d+", "rssi=-42", false},
        // back-references
        {"(\\w+) \\1", "hello hello", true},
        {"(\\w+) \\1", "hello world", false},
        {"(?<v>\\d)-\\k<v>", "7-7", true},
        // bytes that are not UTF-8 match nothing but do not stop the search
        {"OK",
         "\xFF\xFE"
         "OK",
         true},
        {"^.", "\xFF", false},
        {"a.c",
         "a\x80"
         "c",
         false},
        {"c$", "ab\xC3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
        EXPECT_EQ(compiled(c.pattern).find(c.text), c.found);
    }
}

TEST(Pattern, StartOffsetKeepsTheWholeTextAsSubject)
{
    const auto ok = compiled("OK");
    EXPECT_TRUE(ok.find("OK..OK", 3));
    EXPECT_FALSE(ok.find("OK....", 1));
    EXPECT_FALSE(ok.find("OK", 3)) << "an offset past the end is no match";
    EXPECT_TRUE(compiled("").find("abc", 3));
    EXPECT_FALSE(compiled("^OK").find("OKOK", 2)) << "^ is the start of the text, not of the search";
    EXPECT_TRUE(compiled("(?<=A)B").find("AB", 1)) << "look-behind sees bytes before the start";
    // An offset inside a multi-byte character must not upset the engine.
    const std::string e_acute = "x\xC3\xA9y";
    for (std::size_t start = 0; start < e_acute.size(); ++start)
        EXPECT_TRUE(compiled("y").find(e_acute, start)) << start;
}

TEST(Pattern, CompileErrorsComeFromTheEngine)
{
    for (const char* source : {"(", "[a", "a{2,1}", "(?<=a+)b", "\\", "\\1(a)(?P<", "\xFF", "\\C"}) {
        SCOPED_TRACE(source);
        const auto result = Pattern::compile(source);
        ASSERT_TRUE(std::holds_alternative<Failure>(result));
        EXPECT_FALSE(std::get<Failure>(result).text.empty());
    }
}

TEST(Pattern, KeepsItsSourceByteForByte)
{
    EXPECT_EQ(compiled("OK \t").source(), "OK \t");
    EXPECT_EQ(compiled("").source(), "");
}

TEST(Pattern, RunawayBacktrackingEndsAsNoMatch)
{
    // Exponential in the length of the run of a's: only the match limit ends it.
    const std::string text = std::string(64, 'a') + "!";
    EXPECT_FALSE(compiled("(a|aa)+$").find(text));
    EXPECT_FALSE(compiled("(*NO_JIT)(a|aa)+$").find(text));
    EXPECT_FALSE(compiled("^(\\w+\\s?)*$").find(std::string(64, 'x') + "!"));
}

TEST(Pattern, SearchesTheRunnersWholeWindow)
{
    // A quarter mebibyte of board output, the most the runner keeps.
    std::string text(262'144, 'a');
    text += "c";
    EXPECT_TRUE(compiled("(?:a|b)*c").find(text));
    EXPECT_TRUE(compiled("^.*c$").find(text));
    EXPECT_FALSE(compiled("b").find(text));
}

TEST(Pattern, CopiesWorkAloneAndOnOtherThreads)
{
    std::optional<Pattern> original = compiled("(\\d+)\\.\\1");
    const Pattern copy = *original;
    original.reset();
    bool results[4]{};
    std::thread threads[4];
    for (int i = 0; i < 4; ++i)
        threads[i] = std::thread([&, i] {
            const Pattern mine = copy;
            bool all = true;
            for (int n = 0; n < 200; ++n)
                all = all && mine.find("v12.12") && !mine.find("v12.13");
            results[i] = all;
        });
    for (auto& t : threads)
        t.join();
    for (bool r : results)
        EXPECT_TRUE(r);
    EXPECT_EQ(copy.source(), "(\\d+)\\.\\1");
}

} // namespace
} // namespace kelvo
