#include "core/files/exe_paths.hpp"
#include "core/files/file_name.hpp"

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace kelvo {
namespace {

struct SanitizeCase {
    std::string input;
    std::string expected;
};

TEST(SanitizeFileComponent, KeepsLettersDigitsAndDashOnly)
{
    const SanitizeCase cases[] = {
        {"", ""},
        {"/dev/ttyUSB0", "_dev_ttyUSB0"},
        {"COM3.x-y z_w", "COM3_x-y_z_w"},
        {"ttyé", "ttyé"},    // Latin letter beyond ASCII
        {"日本", "日本"},    // ideographs are alphabetic
        {"٣½Ⅷ", "٣½Ⅷ"},      // decimal, other and letter-like numbers
        {"e\xCC\x81", "e_"}, // a combining accent is neither
        {"a\xE2\x82\xAC"
         "b",
         "a_b"},                   // one "_" for a three-byte symbol
        {"\xF0\x9F\x98\x80", "_"}, // and for a four-byte one
        {std::string("a\0b", 3), "a_b"},
        {"a\xFF\xFE"
         "b",
         "a__b"}, // each invalid byte is one character
        {"a\xE2\x82"
         "b",
         "a__b"},                // truncated sequence
        {"\xC0\xAF", "__"},      // overlong encoding
        {"\xED\xA0\x80", "___"}, // encoded surrogate
        {"\x80"
         "A",
         "_A"}, // stray continuation byte first
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitize_file_component(c.input), c.expected) << "input: " << c.input;
}

TEST(ExePaths, PointNextToTheRunningExecutable)
{
    const std::filesystem::path dir = exe_dir();
    EXPECT_EQ(dir, std::filesystem::canonical("/proc/self/exe").parent_path());
    EXPECT_TRUE(std::filesystem::exists(dir / program_invocation_short_name));
    EXPECT_EQ(default_log_dir(), dir / "log");
}

} // namespace
} // namespace kelvo
