#pragma once
// The command-line overrides of one run: port, baud rate and chip to preselect, and whether
// to press OPEN at once. They are parsed before the GUI application object exists, so that
// --help and --version work without a display, and they are never stored in the settings.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QStringList>

#include "core/text/failure.hpp"

class QCommandLineParser;

namespace kelvo {

// The parsed overrides. Texts are UTF-8.
struct GuiArgs {
    std::optional<std::string> port;
    std::optional<std::uint32_t> baud; // any u32; the usable range is checked when OPEN runs
    std::optional<std::string> chip;
    bool connect = false;

    bool operator==(const GuiArgs&) const = default;
};

// Help or the version was asked for: print `text` on standard output and end with status 0.
struct CliPrint {
    std::string text;

    bool operator==(const CliPrint&) const = default;
};

// The overrides; the text to print before ending; or, for anything else the parser refused,
// the parser's whole message, which command_line_warning shortens for the start-up warning.
using CliResult = std::variant<GuiArgs, CliPrint, Failure>;

// The parser for "kelvo-tool": the long options --port <PORT>, --baud <BAUD>, --chip <CHIP>
// and --connect, plus -h/--help and -V/--version, with their help texts.
std::unique_ptr<QCommandLineParser> build_cli();

// Parses the process's arguments; `args[0]` is the program's own path and names the
// executable in the help's usage line. Help wins over the version, and both win over any
// error on the same command line.
[[nodiscard]] CliResult parse_command_line(const QStringList& args);

// The start-up warning for a parser message: its first line without a trailing CR, with
// every leading "error: " removed; "bad command line" when nothing is left.
std::string command_line_warning(std::string_view message);

// What start-up does with the command line.
struct [[nodiscard]] CommandLineStart {
    // Set when help or the version has been printed: the process ends now with this status.
    std::optional<int> exit_status;
    // The overrides; all absent and `connect` false after a parse error.
    GuiArgs args;
    // The first start-up warnings: at most the parser's message, shortened to one line.
    std::vector<std::string> warnings;
};

// The entry step of `main`, to be called before the GUI application object is created:
// parses argv, prints help or the version on `out` when asked.
CommandLineStart run_command_line(int argc, const char* const* argv, std::ostream& out);

} // namespace kelvo
