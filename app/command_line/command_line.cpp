/*
 * Turns argv into a CliResult and then into what start-up needs. run_command_line decodes each
 * argument from the local 8-bit encoding; parse_command_line builds a fresh parser with build_cli
 * and checks help, then version, then parse errors and positional arguments, then reads the
 * options into GuiArgs. Help and version text go to the stream with exit status 0; a refusal
 * becomes one warning through command_line_warning, leaving the overrides at their defaults.
 */
#include "app/command_line/command_line.hpp"

#include "app/text/product_name.hpp"
#include "core/text/whole_number.hpp"

#include <charconv>
#include <ostream>
#include <system_error>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace kelvo {
namespace {

constexpr auto program_name = "kelvo-tool";
constexpr auto program_version = KELVO_VERSION;

// Replaces everything before " [options]" on the first line with "Usage: " and the program path; a
// first line without "Usage: " at its start or without " [options]" leaves the text as it is. For
// example "Usage: x [options]" with program ./kelvo-tool becomes "Usage: ./kelvo-tool [options]".
std::string help_text(const QCommandLineParser& parser, const QString& program)
{
    // The parser names the running application in the usage line when one exists and a
    // placeholder otherwise; either way the line is rebuilt from argv[0].
    QString text = parser.helpText();
    const qsizetype line_end = text.indexOf(QLatin1Char('\n'));
    const QString first = text.left(line_end < 0 ? text.size() : line_end);
    const qsizetype options = first.indexOf(QLatin1String(" [options]"));
    if (first.startsWith(QLatin1String("Usage: ")) && options >= 0)
        text.replace(0, options, QLatin1String("Usage: ") + program);
    return text.toStdString();
}

} // namespace

std::unique_ptr<QCommandLineParser> build_cli()
{
    auto parser = std::make_unique<QCommandLineParser>();
    parser->setApplicationDescription(product_name() + QStringLiteral(u" \u2014 GUI"));
    // Declared by hand: the parser's own help option adds --help-all and its version option
    // is -v, while this tool answers to -V.
    parser->addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Print help")));
    parser->addOption(
        QCommandLineOption({QStringLiteral("V"), QStringLiteral("version")}, QStringLiteral("Print version")));
    parser->addOption(QCommandLineOption(QStringLiteral("port"),
                                         QStringLiteral("Preselect a serial port (e.g. COM17 / /dev/ttyUSB0)"),
                                         QStringLiteral("PORT")));
    parser->addOption(QCommandLineOption(QStringLiteral("baud"),
                                         QStringLiteral("Preselect a baud rate (must match one of the combo entries)"),
                                         QStringLiteral("BAUD")));
    parser->addOption(QCommandLineOption(QStringLiteral("chip"),
                                         QStringLiteral("Preselect a chip by display name (e.g. QZ4400W, Generic)"),
                                         QStringLiteral("CHIP")));
    parser->addOption(
        QCommandLineOption(QStringLiteral("connect"), QStringLiteral("After applying the above, auto-click Open")));
    return parser;
}

CliResult parse_command_line(const QStringList& args)
{
    // An empty argv is possible through execve; the parser expects the program first.
    QStringList full = args;
    if (full.isEmpty())
        full.append(QString::fromLatin1(program_name));
    // An empty first argument also falls back to the program name, so the usage line always names
    // something.
    const QString program = full.constFirst().isEmpty() ? QString::fromLatin1(program_name) : full.constFirst();

    const auto parser = build_cli();
    const bool parsed = parser->parse(full);

    // The parser goes on after an error, so a help or version request is still seen.
    if (parser->isSet(QStringLiteral("help")))
        return CliPrint{help_text(*parser, program)};
    if (parser->isSet(QStringLiteral("version")))
        return CliPrint{std::string(program_name) + " " + program_version + "\n"};

    if (!parsed)
        return Failure{parser->errorText().toStdString()};
    const QStringList positional = parser->positionalArguments();
    if (!positional.isEmpty())
        return Failure{"Unexpected argument '" + positional.constFirst().toStdString() + "'."};

    GuiArgs result;
    if (parser->isSet(QStringLiteral("port")))
        result.port = parser->value(QStringLiteral("port")).toStdString();
    if (parser->isSet(QStringLiteral("baud"))) {
        const std::string text = parser->value(QStringLiteral("baud")).toStdString();
        // An empty result from parse_digits is refused, and the message gives the full range of
        // std::uint32_t.
        result.baud = parse_digits<std::uint32_t>(text);
        if (!result.baud)
            return Failure{"Invalid value '" + text +
                           "' for '--baud <BAUD>': expected a decimal number from 0 to 4294967295."};
    }
    if (parser->isSet(QStringLiteral("chip")))
        result.chip = parser->value(QStringLiteral("chip")).toStdString();
    result.connect = parser->isSet(QStringLiteral("connect"));
    return result;
}

std::string command_line_warning(std::string_view message)
{
    // find gives npos when there is no newline, and substr then keeps the whole message.
    std::string_view line = message.substr(0, message.find('\n'));
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    constexpr std::string_view prefix = "error: ";
    // The prefix is removed as often as it appears: "error: error: bad" becomes "bad".
    while (line.starts_with(prefix))
        line.remove_prefix(prefix.size());
    // A message that held only prefixes, a lone CR or nothing still yields a readable warning.
    if (line.empty())
        return "bad command line";
    return std::string(line);
}

CommandLineStart run_command_line(int argc, const char* const* argv, std::ostream& out)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    CommandLineStart start;
    const CliResult result = parse_command_line(args);
    if (const auto* print = std::get_if<CliPrint>(&result)) {
        out << print->text;
        out.flush();
        // Only printing sets exit_status; the other cases leave it empty, so start-up goes on.
        start.exit_status = 0;
    } else if (const auto* error = std::get_if<Failure>(&result)) {
        // A refusal leaves args at their defaults (no port, baud or chip, connect false) and gives
        // exactly one warning.
        start.warnings.push_back(command_line_warning(error->text));
    } else {
        start.args = std::get<GuiArgs>(result);
    }
    return start;
}

} // namespace kelvo
