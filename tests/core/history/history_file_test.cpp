/*
 * Checks the history file helpers: the default file name built from a local time, parsing raw file
 * bytes into commands, and formatting entries as CRLF-terminated text. It also checks writing and
 * reading files, where errors carry the system's message. Text goes to disk through
 * history_file_text and write_history_file, and comes back through read_history_file and
 * parse_history_file.
 */
#include "core/history/history_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

using Texts = std::vector<std::string>;

std::string read_all(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps CR bytes unchanged for the comparison.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(HistoryFile, DefaultNameIsMonthDayAndTime)
{
    LocalTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 12;
    t.hour = 9;
    t.minute = 45;
    t.second = 7;
    // Only month, day and time appear, each padded to two digits; the year field is not used in
    // the name.
    EXPECT_EQ(history_file_name(t), "CmdLog_0312_094507.txt");
}

TEST(HistoryFile, ParsingAcceptsEveryLineEndAndSkipsEmptyLines)
{
    struct Case {
        std::string bytes;
        Texts commands;
    };
    // Lines end at LF, and CRs just before it are dropped, as in the "\r\r\n" ending. A CR
    // elsewhere stays, as do leading and trailing blanks and tabs. Lines left empty are skipped,
    // and a last line without an end still counts. Byte-order marks are stripped only at the very
    // start, repeated ones included, and each invalid byte becomes its own replacement sequence.
    const Case cases[] = {
        {"ver\r\n\r\nreset\n  spaced  \r\r\n", {"ver", "reset", "  spaced  "}},
        {"", {}},
        {"last without end", {"last without end"}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\r\nb",
         {"a", "b"}}, // byte-order marks at the start
        {"a\n\xEF\xBB\xBF"
         "b\n",
         {"a", "\xEF\xBB\xBF"
               "b"}}, // ... but only there
        {"\r\n\n\r\r\n", {}},
        {"x\r y\n", {"x\r y"}}, // a CR inside a line stays
        {"bad \xFF\xFE byte\n", {"bad \xEF\xBF\xBD\xEF\xBF\xBD byte"}},
        {"\tat+x\t\n", {"\tat+x\t"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_history_file(c.bytes), c.commands) << c.bytes;
}

TEST(HistoryFile, WritesCrLfAfterEveryEntryAndReadsItBack)
{
    TempDir tmp;
    const std::vector<HistoryEntry> entries{{"AT+VER", false}, {"  two  blanks  ", true}, {"\xE2\x82\xAC uni", false}};
    const std::string text = history_file_text(entries);
    // The selected flag is not written, and the last entry also ends with CRLF.
    EXPECT_EQ(text, "AT+VER\r\n  two  blanks  \r\n\xE2\x82\xAC uni\r\n");
    // An error result that tests false means success.
    ASSERT_FALSE(write_history_file(tmp.file("h.txt"), text));
    std::string bytes;
    ASSERT_FALSE(read_history_file(tmp.file("h.txt"), bytes));
    EXPECT_EQ(parse_history_file(bytes), (Texts{"AT+VER", "  two  blanks  ", "\xE2\x82\xAC uni"}));

    // Saving replaces the whole content; an empty history gives an empty file.
    ASSERT_FALSE(write_history_file(tmp.file("h.txt"), history_file_text({})));
    EXPECT_EQ(read_all(tmp.file("h.txt")), "");
}

TEST(HistoryFile, ErrorsCarryTheSystemsReason)
{
    TempDir tmp;
    std::string bytes = "stale";
    EXPECT_EQ(read_history_file(tmp.file("missing.txt"), bytes).message(), "No such file or directory");
    // A failed read leaves the output empty rather than keeping earlier bytes.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(read_history_file(tmp.path(), bytes).message(), "Is a directory");
    EXPECT_EQ(write_history_file(tmp.file("no/such/dir.txt"), "x").message(), "No such file or directory");
}

} // namespace
} // namespace kelvo
