// The settings file: its exact form, the strict reading that falls back to the defaults, and
// the save that replaces it whole.
#include "core/settings/settings_file.hpp"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/files/exe_paths.hpp"

namespace kelvo {

// Failures show the record as its file text.
void PrintTo(const Settings& settings, std::ostream* os) { *os << '\n' << format_settings(settings); }

namespace {

namespace fs = std::filesystem;

// The file the defaults give, byte for byte (no line feed after the brace).
constexpr std::string_view default_file = "{\n"
                                          "  \"chip\": \"Generic\",\n"
                                          "  \"port\": \"\",\n"
                                          "  \"baud\": \"1500000\",\n"
                                          "  \"data_bits_idx\": 3,\n"
                                          "  \"parity_idx\": 0,\n"
                                          "  \"stop_bits_idx\": 0,\n"
                                          "  \"encoding_idx\": 0,\n"
                                          "  \"timestamp\": true,\n"
                                          "  \"scope_patterns\": [\n"
                                          "    \"sine=\",\n"
                                          "    \"saw=\",\n"
                                          "    \"tri=\",\n"
                                          "    \"rnd=\",\n"
                                          "    \"\",\n"
                                          "    \"\"\n"
                                          "  ],\n"
                                          "  \"scope_enabled\": [\n"
                                          "    true,\n"
                                          "    true,\n"
                                          "    true,\n"
                                          "    true,\n"
                                          "    false,\n"
                                          "    false\n"
                                          "  ],\n"
                                          "  \"scope_window\": \"100\",\n"
                                          "  \"scope_x_pattern\": \"\",\n"
                                          "  \"row_limit\": 1100,\n"
                                          "  \"log_size_kb\": 0,\n"
                                          "  \"auto_interval_ms\": 1000,\n"
                                          "  \"day_mode\": true\n"
                                          "}";

// Fixture: gtest runs SetUp and TearDown around each test, so every test gets its own fresh
// temporary directory. path_ names the settings file inside it, which a test may fill, replace
// with a directory, a FIFO or a link, or leave missing.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place and creates the directory, so the template
        // must sit in a writable buffer ending in those six characters; the ASSERT stops the test
        // if creation fails.
        std::string pattern = (fs::temp_directory_path() / "kelvo-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // dir_ takes the name mkdtemp filled in, not the template.
        dir_ = pattern;
        path_ = dir_ / "Setting.json";
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps cleanup from throwing when an entry is odd or already
        // gone; removal failures are ignored.
        fs::remove_all(dir_, ec);
    }

    // Replaces the whole file with the raw bytes of text. Binary mode and truncation let line
    // feeds, NUL bytes and shorter content reach the file exactly as given.
    void write(std::string_view text) const
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Returns the file's exact bytes, so the saved form can be compared byte for byte with
    // formatted text.
    std::string read() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Names the entries in the test directory, in unspecified order; callers compare against a
    // single name or a count, which shows that a save left no temporary file behind.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
    fs::path path_;
};

// A default-constructed record with only row_limit changed; it is the expected result when a file
// sets row_limit and nothing else.
Settings with_row_limit(std::int32_t rows)
{
    Settings s;
    s.row_limit = rows;
    return s;
}

// The defaults format to exactly default_file, save writes that same text, and loading it gives
// the defaults back, so the formatter, the writer and the reader agree on a single byte-exact
// form.
TEST_F(SettingsFileTest, DefaultsAreWrittenByteExact)
{
    EXPECT_EQ(format_settings(default_settings()), default_file);
    ASSERT_EQ(save_settings(path_, default_settings()), std::nullopt);
    EXPECT_EQ(read(), default_file);
    EXPECT_EQ(load_settings(path_), default_settings());
}

// Every field gets an edge value: both i32 extremes, the u32 maximum, an empty list, quotes,
// backslash, control bytes and multi-byte UTF-8. The test checks pieces of the text, then that
// save and load return the same record.
TEST_F(SettingsFileTest, EscapesNegativesEmptyListsAndRoundTrip)
{
    Settings s;
    s.chip = "QZ4400W";
    s.port = "/dev/ttyUSB0";
    s.baud = " 115200 ";
    // -2147483647 - 1 spells INT32_MIN without an int literal that overflows before the negation.
    s.data_bits_idx = -2147483647 - 1;
    s.parity_idx = 2147483647;
    s.stop_bits_idx = -1;
    s.encoding_idx = 1;
    s.timestamp = false;
    s.scope_patterns = {"q\"b\\s/", std::string("\b\t\n\f\r\x01\x1f\x7f", 8), "\u00e9\u2014\U0001F600"};
    s.scope_enabled = {};
    s.scope_window = "";
    s.scope_x_pattern = "x=";
    s.row_limit = -5;
    s.log_size_kb = 4294967295u;
    s.auto_interval_ms = 0;
    s.day_mode = false;

    const std::string text = format_settings(s);
    EXPECT_NE(text.find("  \"data_bits_idx\": -2147483648,\n"), std::string::npos);
    EXPECT_NE(text.find("  \"stop_bits_idx\": -1,\n"), std::string::npos);
    EXPECT_NE(text.find("  \"scope_patterns\": [\n"
                        "    \"q\\\"b\\\\s/\",\n"
                        "    \"\\b\\t\\n\\f\\r\\u0001\\u001f\x7f\",\n"
                        "    \"\u00e9\u2014\U0001F600\"\n"
                        "  ],\n"),
              std::string::npos)
        << text;
    // An empty list is written as [] on one line, while filled lists put one element per line.
    EXPECT_NE(text.find("  \"scope_enabled\": [],\n"), std::string::npos);
    EXPECT_NE(text.find("  \"log_size_kb\": 4294967295,\n"), std::string::npos);
    // The last key has no trailing comma, and no line feed follows the closing brace.
    EXPECT_TRUE(text.ends_with("  \"day_mode\": false\n}"));

    ASSERT_EQ(save_settings(path_, s), std::nullopt);
    EXPECT_EQ(read(), text);
    EXPECT_EQ(load_settings(path_), s);
}

// Byte 0xFF is not valid UTF-8. The save still succeeds but writes U+FFFD in its place, so the
// loaded port differs from the saved one.
TEST_F(SettingsFileTest, InvalidUtf8InARecordTextIsWrittenAsReplacement)
{
    Settings s;
    s.port = "tty\xff";
    ASSERT_EQ(save_settings(path_, s), std::nullopt);
    EXPECT_EQ(load_settings(path_).port, "tty\uFFFD");
}

// Keys absent from the file keep their defaults. Keys the record doesn't know are skipped whatever
// value they hold, and JSON white space around the value is allowed.
TEST_F(SettingsFileTest, MissingKeysKeepDefaultsAndUnknownKeysAreSkipped)
{
    write("{\"row_limit\": 50}");
    EXPECT_EQ(load_settings(path_), with_row_limit(50));

    // "Chip" differs from "chip" only in case, so it is an unknown key and its number does not
    // make the file unusable.
    write(" \r\n\t{\"extra\": {\"nested\": [1, {\"x\": null}, 1.5e9]}, \"row_limit\": -5, \"Chip\": 7,"
          " \"more\": null}\n\n");
    EXPECT_EQ(load_settings(path_), with_row_limit(-5));

    Settings lists;
    lists.scope_patterns = {"a", "b"};
    // List lengths are not tied to the six default entries: two patterns and eight flags load as
    // they stand.
    lists.scope_enabled = {false, true, false, true, false, true, true, true};
    write(
        "{\"scope_enabled\": [false, true, false, true, false, true, true, true], \"scope_patterns\": [\"a\", \"b\"]}");
    EXPECT_EQ(load_settings(path_), lists);
}

// Each integer field reads its full range. i32 fields take INT32_MIN and INT32_MAX, u32 fields
// take 0 and 4294967295, and JSON "-0" gives 0 for a signed field.
TEST_F(SettingsFileTest, IntegerBoundsAreAccepted)
{
    write("{\"data_bits_idx\": -2147483648, \"parity_idx\": 2147483647, \"log_size_kb\": 4294967295,"
          " \"auto_interval_ms\": 0, \"stop_bits_idx\": -0}");
    Settings expected;
    expected.data_bits_idx = -2147483647 - 1;
    expected.parity_idx = 2147483647;
    expected.stop_bits_idx = 0;
    expected.log_size_kb = 4294967295u;
    expected.auto_interval_ms = 0;
    EXPECT_EQ(load_settings(path_), expected);
}

// A top-level array is read by position in the record's key order. Fewer values leave the
// remaining fields at their defaults, an empty array gives all defaults, and exactly 16 values
// fill every field.
TEST_F(SettingsFileTest, TopLevelArrayGivesValuesInKeyOrder)
{
    write("[\"QZ4400W\", \"/dev/ttyACM0\", \"9600\", 0, 1]");
    Settings expected;
    expected.chip = "QZ4400W";
    expected.port = "/dev/ttyACM0";
    expected.baud = "9600";
    expected.data_bits_idx = 0;
    expected.parity_idx = 1;
    EXPECT_EQ(load_settings(path_), expected);

    write("[]");
    EXPECT_EQ(load_settings(path_), default_settings());

    write("[\"A\", \"B\", \"1\", 1, 2, 3, 4, false, [\"p\"], [true], \"7\", \"x=\", 9, 10, 11, false]");
    // Aggregate initialisation follows declaration order, which is the same order the array is
    // read in.
    const Settings all{"A", "B", "1", 1, 2, 3, 4, false, {"p"}, {true}, "7", "x=", 9, 10, 11, false};
    EXPECT_EQ(load_settings(path_), all);
}

// Each malformed or out-of-range input must give the whole default record, never a partial one.
// The row_limit of 50 in most cases proves that nothing from the file was kept.
TEST_F(SettingsFileTest, UnusableFilesGiveTheDefaults)
{
    // Half of the defaults' text, cut in the middle of the document.
    const std::string truncated(default_file.substr(0, default_file.size() / 2));
    const std::vector<std::string> cases{
        "{\"row_limit\": 50, \"row_limit\": 50}",                 // repeated key
        "{\"row_limit\": 50, \"extra\": [{\"a\": 1, \"a\": 2}]}", // repeated key, deep in an unknown key
        "{\"row_limit\": 50} x",                                  // text after the value
        std::string("{\"row_limit\": 50}\0x", 19),                // a NUL byte, then text
        std::string("{\"row_limit\": 50}\0", 18),                 // a NUL byte after the value
        std::string("{\"row_limit\": \0 50}", 19),                // a NUL byte in the value
        "{\"row_limit\": 50}{}",                                  // two values
        "{\"row_limit\": 50,}",                                   // trailing comma
        "{\"row_limit\": 50 /* note */}",                         // comment
        "\xEF\xBB\xBF{\"row_limit\": 50}",                        // byte order mark
        "\f{\"row_limit\": 50}",                                  // not JSON white space
        "{\"row_limit\": 1.0}",                                   // fraction
        "{\"row_limit\": 1e3}",                                   // exponent
        "{\"row_limit\": 50, \"log_size_kb\": -1}",               // negative u32
        "{\"row_limit\": 50, \"auto_interval_ms\": 4294967296}",  // u32 overflow
        "{\"row_limit\": 2147483648}",                            // i32 overflow
        "{\"row_limit\": -2147483649}",                           // i32 underflow
        "{\"row_limit\": 18446744073709551616}",                  // beyond 64 bits
        "{\"row_limit\": 1e400}",                                 // beyond double
        "{\"row_limit\": 50, \"timestamp\": null}",               // null
        "{\"row_limit\": 50, \"timestamp\": \"yes\"}",            // wrong type
        "{\"row_limit\": 50, \"chip\": 5}",                       // wrong type
        "{\"row_limit\": true}",                                  // wrong type
        "{\"row_limit\": 50, \"scope_patterns\": \"sine=\"}",     // list expected
        "{\"row_limit\": 50, \"scope_enabled\": [true, 1]}",      // wrong element type
        "{\"row_limit\": 50, \"scope_patterns\": [\"a\", null]}", // null element
        "{\"row_limit\": 50, \"chip\": \"\xff\"}",                // invalid UTF-8 in a value
        "{\"row_limit\": 50, \"x\": \"\xed\xa0\x80\"}",           // UTF-8 surrogate, unknown key
        "{\"row_limit\": 50, \"x\": \"\xc0\xaf\"}",               // overlong UTF-8
        "{\"row_limit\": 50, \"chip\": \"\\ud800\"}",             // lone surrogate escape
        "{\"row_limit\": 50, \"chip\": \"a\tb\"}",                // raw control character
        "[\"A\", 5]",                                             // array with a mistyped value
        "[\"A\", \"B\", \"1\", 1, 2, 3, 4, false, [], [], \"7\", \"x\", 9, 10, 11, false, 0]", // 17 values
        "\"Generic\"",
        "50",
        "null",
        "",
        " \n",
        truncated,
    };
    // SCOPED_TRACE attaches the input text to any failure inside this iteration.
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        write(text);
        EXPECT_EQ(load_settings(path_), default_settings());
    }
}

// An unknown key's value is skipped however deep it nests, without being built, and the
// known keys beside it still load; the known keys themselves never nest deeper than a list.
TEST_F(SettingsFileTest, AnUnknownKeyIsSkippedWhateverItsDepth)
{
    // nested(n) gives n opening then n closing brackets, for example nested(2) is "[[]]".
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // objects(n) wraps 1 in n single-key objects, for example objects(2) is {"a": {"a": 1}}.
    const auto objects = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += "{\"a\": ";
        return text + "1" + std::string(depth, '}');
    };
    // Each case puts row_limit 50 beside an unknown key whose value is nested 32 to 200000 levels
    // deep, placed before or after the known keys; the known keys must still load.
    const std::vector<std::string> loading{
        "{\"x\": " + nested(32) + ", \"row_limit\": 50}",
        "{\"x\": " + nested(60000) + ", \"chip\": \"Generic\", \"row_limit\": 50}", // a value after the deep one
        "{\"row_limit\": 50, \"x\": " + nested(200000) + "}",
        "{\"row_limit\": 50, \"x\": " + objects(100000) + ", \"y\": [" + objects(32) + ", 2]}",
    };
    for (const std::string& text : loading) {
        // Only the first 40 characters go into the trace, since the full text can be hundreds of
        // thousands of bytes long.
        SCOPED_TRACE(text.substr(0, 40));
        write(text);
        EXPECT_EQ(load_settings(path_), with_row_limit(50));
    }

    // The first case's top-level array holds an array where chip's string belongs. In the second,
    // a known key holds deep nesting. In the third, substr(1) leaves one more ']' than '[', so a
    // stray bracket follows the value.
    const std::vector<std::string> unusable{
        nested(100),                                                      // a top-level array of arrays
        "{\"row_limit\": 50, \"scope_patterns\": " + nested(60000) + "}", // deep in a known key
        "{\"row_limit\": 50, \"x\": " + nested(60000).substr(1) + "}",    // not JSON however deep
    };
    for (const std::string& text : unusable) {
        SCOPED_TRACE(text.substr(0, 40));
        write(text);
        EXPECT_EQ(load_settings(path_), default_settings());
    }
}

// A 2 MiB string value makes the load give the defaults while a 256 KiB one still loads, so the
// reader refuses files above a size that lies between the two.
TEST_F(SettingsFileTest, FileFarLargerThanAnySettingsFileGivesTheDefaults)
{
    const auto with_padding = [](std::size_t bytes) {
        return "{\"row_limit\": 50, \"note\": \"" + std::string(bytes, 'a') + "\"}";
    };
    write(with_padding(2 * 1024 * 1024));
    EXPECT_EQ(load_settings(path_), default_settings());
    write(with_padding(256 * 1024));
    EXPECT_EQ(load_settings(path_), with_row_limit(50));
}

// A missing path, a directory and a FIFO each give the defaults. The FIFO has no writer, and a
// blocking open of it for reading would wait forever, hanging the test instead of failing it.
TEST_F(SettingsFileTest, MissingOrUnreadableFileGivesTheDefaults)
{
    EXPECT_EQ(load_settings(path_), default_settings());
    fs::create_directory(path_);
    EXPECT_EQ(load_settings(path_), default_settings());
    fs::remove(path_);
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    EXPECT_EQ(load_settings(path_), default_settings()); // must not block
}

// The old content is longer than the new, so any leftover tail would show in read(). entries()
// shows that no temporary file remains, and the mode check shows that the 0640 permissions survive
// the replacement.
TEST_F(SettingsFileTest, SaveReplacesTheFileAndLeavesNoTemporaryFile)
{
    write("{\"row_limit\": 50, \"old\": \"a much longer old content that the new file must not keep\"}");
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);

    ASSERT_EQ(save_settings(path_, with_row_limit(7)), std::nullopt);
    EXPECT_EQ(load_settings(path_), with_row_limit(7));
    EXPECT_EQ(read(), format_settings(with_row_limit(7)));
    EXPECT_EQ(entries(), std::vector<std::string>{"Setting.json"});

    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Saving through a link must write the file it resolves to and keep the link and its text
// unchanged. This holds for relative, absolute and chained links, and for a link to a file that
// does not exist yet.
TEST_F(SettingsFileTest, SaveThroughASymbolicLinkReplacesItsTarget)
{
    const fs::path real_dir = dir_ / "real";
    fs::create_directory(real_dir);
    const fs::path target = real_dir / "kept.json";
    struct Case {
        const char* what;
        fs::path link_text; // what the link holds
        bool target_exists;
    };
    const std::vector<Case> cases{
        {"relative link", fs::path("real") / "kept.json", true},
        {"absolute link", target, true},
        {"link to a link", "second-link", true},
        {"link to a missing file", fs::path("real") / "kept.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts clean: path_, second-link and the target are removed, then second-link
        // is recreated.
        fs::remove(path_);
        fs::remove(dir_ / "second-link");
        fs::remove(target);
        // Relative link text resolves against the link's own directory, dir_, so "real/kept.json"
        // names target.
        fs::create_symlink(fs::path("real") / "kept.json", dir_ / "second-link");
        fs::create_symlink(c.link_text, path_);
        if (c.target_exists) {
            std::ofstream(target) << "{}";
            // Mode 0640 is set so the check below can show that the target's permissions are kept.
            ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        }

        ASSERT_EQ(save_settings(path_, with_row_limit(7)), std::nullopt);
        EXPECT_TRUE(fs::is_symlink(path_));
        EXPECT_EQ(fs::read_symlink(path_), c.link_text);
        EXPECT_EQ(load_settings(target), with_row_limit(7));
        EXPECT_EQ(load_settings(path_), with_row_limit(7));
        // No temporary file is left in either directory.
        std::vector<std::string> real_entries;
        for (const auto& entry : fs::directory_iterator(real_dir))
            real_entries.push_back(entry.path().filename().string());
        EXPECT_EQ(real_entries, std::vector<std::string>{"kept.json"});
        // dir_ holds exactly the Setting.json link, second-link and the real directory.
        EXPECT_EQ(entries().size(), 3u);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // A target that did not exist before the save has no earlier mode to keep, so its
        // permissions go unchecked.
        if (c.target_exists) {
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
    }
}

// A link that names itself never resolves. The save must return an error naming the file and leave
// the link in place.
TEST_F(SettingsFileTest, SaveThroughALinkLoopFails)
{
    fs::create_symlink("Setting.json", path_);
    const auto error = save_settings(path_, default_settings());
    ASSERT_TRUE(error);
    EXPECT_NE(error->text.find("Setting.json"), std::string::npos) << error->text;
    EXPECT_TRUE(fs::is_symlink(path_));
}

// path_ is made a regular file, so path_/Setting.json has a non-directory as its parent. The save
// fails when creating its temporary file with this exact message, and the plain file stays
// untouched.
TEST_F(SettingsFileTest, SaveIntoAMissingDirectoryFails)
{
    write("not a directory");
    const auto error = save_settings(path_ / "Setting.json", default_settings());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text,
              "can't create a temporary file for " + (path_ / "Setting.json").string() + ": Not a directory");
    EXPECT_EQ(read(), "not a directory");
    EXPECT_EQ(entries(), std::vector<std::string>{"Setting.json"});
}

TEST_F(SettingsFileTest, FailedWriteKeepsTheOldFileWhole)
{
    // A first save gives a known old content to compare against after the failed save.
    ASSERT_EQ(save_settings(path_, with_row_limit(50)), std::nullopt);
    const std::string old = read();

    // A file size limit makes the write of the new content fail half-way, as a full disk
    // would (root ignores permissions, so they cannot make it fail).
    rlimit saved{};
    // The current limit is kept so it can be restored exactly once the save has run.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring the
    // signal turns it into a failing write that save_settings must report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 100 bytes is well below the size of the formatted record, so the write stops partway
    // through.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto error = save_settings(path_, with_row_limit(60));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    ASSERT_TRUE(error);
    EXPECT_NE(error->text.find("Setting.json"), std::string::npos) << error->text;
    // The old file keeps its exact content and no partial temporary file remains beside it.
    EXPECT_EQ(read(), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"Setting.json"});
}

// The settings file is Setting.json in the executable's directory.
TEST(SettingsPath, SitsNextToTheExecutable) { EXPECT_EQ(settings_path(), exe_dir() / "Setting.json"); }

} // namespace
} // namespace kelvo
