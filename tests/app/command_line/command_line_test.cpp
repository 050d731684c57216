/*
 * Tests the command-line layer through its three entry points. parse_command_line takes a
 * QStringList whose first entry is the program path. run_command_line takes a C argv and an output
 * stream that receives help and version text. command_line_warning reduces a failure text to one
 * status line. A parse yields a CliResult holding GuiArgs overrides, a Failure or a CliPrint, and
 * run_command_line turns it into a CommandLineStart whose exit_status is set for help and version
 * and left empty for normal starts and parse errors.
 */
#include "app/command_line/command_line.hpp"

#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelvo {

// Lets gtest print a GuiArgs in failed expectations, showing each unset optional as (none); it
// sits in the kelvo namespace so argument-dependent lookup finds it.
void PrintTo(const GuiArgs& args, std::ostream* os)
{
    *os << "{port " << args.port.value_or("(none)") << ", baud " << (args.baud ? std::to_string(*args.baud) : "(none)")
        << ", chip " << args.chip.value_or("(none)") << ", connect " << args.connect << "}";
}

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Prepends a fixed program path, so each test lists only the user's arguments; the parser takes
// that first entry as the executable, since an empty list gives no warning.
[[nodiscard]] CliResult parse(std::vector<const char*> args)
{
    QStringList list{QStringLiteral("/opt/kelvo/kelvo-tool")};
    for (const char* arg : args)
        list.append(QString::fromUtf8(arg));
    return parse_command_line(list);
}

// Drives the argv entry point the way main would: the program path becomes argv[0], and whatever
// run_command_line writes to the stream is handed back through printed.
CommandLineStart run(std::vector<const char*> args, std::string& printed)
{
    args.insert(args.begin(), "/opt/kelvo/kelvo-tool");
    std::ostringstream out;
    CommandLineStart start = run_command_line(static_cast<int>(args.size()), args.data(), out);
    printed = out.str();
    return start;
}

TEST(CommandLine, NoArgumentsGiveNoOverrides)
{
    std::string printed;
    const CommandLineStart start = run({}, printed);
    EXPECT_FALSE(start.exit_status);
    EXPECT_EQ(start.args, GuiArgs{});
    EXPECT_TRUE(start.warnings.empty());
    EXPECT_EQ(printed, "");
}

TEST(CommandLine, AllOptionsInSeparateAndJoinedForms)
{
    // Fields go in the order port, baud, chip, connect, the same order PrintTo shows.
    const GuiArgs expected{"/dev/ttyUSB0", 115200u, "qz4400w", true};
    EXPECT_EQ(parse({"--port", "/dev/ttyUSB0", "--baud", "115200", "--chip", "qz4400w", "--connect"}),
              CliResult{expected});
    EXPECT_EQ(parse({"--connect", "--chip=qz4400w", "--baud=115200", "--port=/dev/ttyUSB0"}), CliResult{expected});

    // Texts are taken as they are, an empty one included; baud takes the whole u32 range.
    EXPECT_EQ(parse({"--port=", "--chip", "Gen eric \u00e9", "--baud", "0"}),
              CliResult(GuiArgs{"", 0u, "Gen eric \u00e9", false}));
    // 4294967295 is the largest u32 value; one more, 4294967296, is refused in the next test.
    EXPECT_EQ(parse({"--baud", "4294967295"}), CliResult(GuiArgs{{}, 4294967295u, {}, false}));
    EXPECT_EQ(parse({"--baud", "50"}), CliResult(GuiArgs{{}, 50u, {}, false}));
}

TEST(CommandLine, BadBaudValuesAreErrorsNamingOptionAndValue)
{
    // Each value is refused: signs, surrounding spaces, hex, exponent and fraction forms, numbers
    // past the u32 range, and the empty string.
    for (const char* value :
         {"abc", "-1", "+5", " 5", "5 ", "0x10", "1e3", "1.5", "4294967296", "99999999999999999999", ""}) {
        SCOPED_TRACE(value);
        // The valid options around the bad value do not save it: the whole result is still a
        // Failure.
        const CliResult result = parse({"--baud", value, "--port", "/dev/ttyS0", "--connect"});
        const auto* error = std::get_if<Failure>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text, "Invalid value '" + std::string(value) +
                                   "' for '--baud <BAUD>': expected a decimal number from 0 to 4294967295.");
    }
}

TEST(CommandLine, ParseErrorBecomesTheOnlyWarningAndCancelsEveryOverride)
{
    std::string printed;
    // Options parsed before the bad baud are dropped as well, so args stay default and the parse
    // failure is the single warning.
    const CommandLineStart start = run({"--port", "/dev/ttyUSB0", "--connect", "--baud", "fast"}, printed);
    EXPECT_FALSE(start.exit_status);
    EXPECT_EQ(start.args, GuiArgs{});
    EXPECT_EQ(start.warnings,
              std::vector<std::string>{
                  "Invalid value 'fast' for '--baud <BAUD>': expected a decimal number from 0 to 4294967295."});
    EXPECT_EQ(printed, "");
}

TEST(CommandLine, ParserRefusals)
{
    struct Case {
        std::vector<const char*> args;
        std::string warning;
    };
    const std::vector<Case> cases{
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"-v"}, "Unknown option 'v'."}, // the version is -V only
        {{"--help-all"}, "Unknown option 'help-all'."},
        {{"-port", "x"}, "Unknown options: p, o, r, t."}, // long options need two dashes
        {{"--port"}, "Missing value after '--port'."},
        {{"--connect=yes"}, "Unexpected value after '--connect'."},
        {{"/dev/ttyUSB0"}, "Unexpected argument '/dev/ttyUSB0'."},
        {{"--connect", "--", "--port"}, "Unexpected argument '--port'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        const CliResult result = parse(c.args);
        const auto* error = std::get_if<Failure>(&result);
        ASSERT_NE(error, nullptr);
        // Each failure goes through command_line_warning before comparing, so the expected texts
        // are the status-line forms.
        EXPECT_EQ(command_line_warning(error->text), c.warning);
    }
}

TEST(CommandLine, HelpListsEveryOptionAndNamesTheExecutable)
{
    for (const char* flag : {"--help", "-h"}) {
        std::string printed;
        const CommandLineStart start = run({flag}, printed);
        // Help ends the program with status 0 after printing.
        ASSERT_TRUE(start.exit_status);
        EXPECT_EQ(*start.exit_status, 0);
        // The usage line quotes argv[0] as given, here the full program path.
        EXPECT_THAT(printed, StartsWith("Usage: /opt/kelvo/kelvo-tool [options]\n"));
        EXPECT_THAT(printed, HasSubstr("Ovela Kelvo Tool \u2014 GUI"));
        EXPECT_THAT(printed, HasSubstr("--port <PORT>"));
        EXPECT_THAT(printed, HasSubstr("Preselect a serial port (e.g. COM17 / /dev/ttyUSB0)"));
        EXPECT_THAT(printed, HasSubstr("--baud <BAUD>"));
        EXPECT_THAT(printed, HasSubstr("Preselect a baud rate (must match one of the combo entries)"));
        EXPECT_THAT(printed, HasSubstr("--chip <CHIP>"));
        EXPECT_THAT(printed, HasSubstr("Preselect a chip by display name (e.g. QZ4400W, Generic)"));
        EXPECT_THAT(printed, HasSubstr("--connect"));
        EXPECT_THAT(printed, HasSubstr("After applying the above, auto-click Open"));
        EXPECT_THAT(printed, HasSubstr("-V, --version"));
        EXPECT_TRUE(start.warnings.empty());
    }
}

TEST(CommandLine, VersionPrintsNameAndVersion)
{
    for (const char* flag : {"--version", "-V"}) {
        std::string printed;
        const CommandLineStart start = run({flag}, printed);
        ASSERT_TRUE(start.exit_status);
        EXPECT_EQ(*start.exit_status, 0);
        // The version text is the program name, a space, the version and a newline, with nothing
        // else.
        EXPECT_EQ(printed, "kelvo-tool 0.1.0\n");
    }
}

TEST(CommandLine, HelpAndVersionWinOverErrors)
{
    // --help anywhere in the list wins over an earlier unknown option and a bad baud value.
    EXPECT_TRUE(std::holds_alternative<CliPrint>(parse({"--bogus", "--baud", "x", "--help"})));
    // -V likewise wins over a stray argument, giving exactly the version text.
    EXPECT_EQ(parse({"stray", "-V"}), CliResult(CliPrint{"kelvo-tool 0.1.0\n"}));
    // A value is a value, even when it looks like an option.
    EXPECT_EQ(parse({"--port", "--help"}), CliResult(GuiArgs{"--help", {}, {}, false}));
}

TEST(CommandLine, EmptyArgvStillParses)
{
    std::ostringstream out;
    // An argc of 0 with a null argv is accepted and gives a normal start without warnings.
    const CommandLineStart start = run_command_line(0, nullptr, out);
    EXPECT_FALSE(start.exit_status);
    EXPECT_TRUE(start.warnings.empty());
}

TEST(CommandLine, WarningIsTheFirstLineWithoutErrorPrefixes)
{
    // Only the first line is kept, leading "error: " prefixes are stripped repeatedly, a trailing
    // carriage return goes, and an empty result falls back to "bad command line".
    EXPECT_EQ(command_line_warning("error: unexpected argument 'x'\n\nUsage: ..."), "unexpected argument 'x'");
    EXPECT_EQ(command_line_warning("error: error: twice\r\nmore"), "twice");
    EXPECT_EQ(command_line_warning("keeps error: inside"), "keeps error: inside");
    EXPECT_EQ(command_line_warning(""), "bad command line");
    EXPECT_EQ(command_line_warning("error: \r\nsecond line"), "bad command line");
    EXPECT_EQ(command_line_warning("\nsecond line"), "bad command line");
}

} // namespace
} // namespace kelvo
