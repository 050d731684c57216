/*
 * Runs script files over the serial port and keeps the auto log of what they did. The UI reaches
 * it through handlers installed in AppState: execute starts or stops a run, and the others edit,
 * browse, show or document the script and clear the log. A run starts in on_script_execute after
 * the port, send gate, interval and file have all been checked, then advances through step. step
 * is called on each received batch and once within the click, and it sends each command the runner
 * yields with a tracked id. next_id_ carries those ids forward across runs.
 */
#include "app/script/script_feature.hpp"

#include "app/feature/port_not_open.hpp"
#include "app/script/script_file.hpp"
#include "app/text/qt_text.hpp"
#include "core/script/script_parser.hpp"
#include "core/text/whole_number.hpp"

namespace kelvo {
namespace {

// The path as the user reads it; bytes that are not UTF-8 show as U+FFFD.
QString displayed(const std::filesystem::path& path) { return qs(path.native()); }

const QString script_format_name = QStringLiteral("Script Format.pdf");

} // namespace

ScriptFeature::ScriptFeature(ControllerContext& context)
    : context_(context), script_path_(context.env.exe_dir / "example_script.txt")
{
    // The state is handed the log's own model, so appended rows show without copying.
    context_.state.set_auto_log(auto_log_.model());
    context_.state.set_script_path(displayed(script_path_));
}

void ScriptFeature::install_handlers()
{
    AppState::Handlers& h = context_.state.handlers();
    // Each handler captures this, so it is valid only while this feature lives.
    h.execute_script = [this] { on_script_execute(); };
    h.edit_script = [this] { on_edit_script(); };
    h.browse_script = [this] { on_browse_script(); };
    h.script_template = [this] { on_script_field(); };
    h.clear_auto_log = [this] { on_clear_auto_log(); };
    h.open_script_format = [this] { on_open_script_format(); };
}

void ScriptFeature::on_batch(const std::vector<std::string>& batch, std::uint64_t now_ms)
{
    // Received lines reach the runner before the step, so this step can act on replies in the same
    // batch.
    if (runner_)
        runner_->take_lines(batch);
    step(now_ms);
}

void ScriptFeature::on_event(const SerialEvent& event)
{
    // Only the start of a reconnect (on set) stops a running script; its end does nothing here.
    if (const auto* reconnecting = std::get_if<event::Reconnecting>(&event); reconnecting && reconnecting->on)
        stop_script_port_lost();
}

void ScriptFeature::stop(const QString& why)
{
    // Cleared first, so any later step returns at once until a new run starts.
    runner_.reset();
    auto_log_.append(why);
    context_.state.set_auto_running(false);
}

void ScriptFeature::on_script_execute()
{
    AppState& s = context_.state;
    // A click while a script runs acts as stop.
    if (runner_)
        return stop(QStringLiteral("stopped by user"));
    if (!s.connected())
        return context_.status.show_failure(qs(port_not_open_text));
    if (!context_.send_gate())
        return; // the port is being reopened, which the gate has told the user
    const auto interval = parse_whole_number_text<std::uint64_t>(s.auto_interval_text().toStdString());
    // Interval text that does not parse as a whole number is refused before the file is touched.
    if (!interval)
        return context_.status.show_failure(QStringLiteral("Time Interval parameter is invalid!"));
    // A file that cannot be read is refused rather than run as an empty script, which would
    // report "done" for a script that never ran; one that is there is not called missing.
    const std::variant<std::string, ScriptFileRefusal> text = read_script_file(script_path_);
    if (const auto* refusal = std::get_if<ScriptFileRefusal>(&text)) {
        if (refusal->kind == ScriptFileRefusal::Kind::Missing)
            return context_.status.show_failure(
                QStringLiteral("Script file doesn't exist! Please push Browse button to select existing file."));
        if (refusal->kind == ScriptFileRefusal::Kind::TooLarge)
            return context_.status.show_failure(
                QStringLiteral("Script file is larger than %1 MiB!").arg(max_script_file_bytes >> 20));
        return context_.status.show_failure(QStringLiteral("Script file can't be read: %1").arg(qs(refusal->reason)));
    }

    auto parsed = parse_script(std::get<std::string>(text));
    if (const auto* error = std::get_if<ScriptError>(&parsed)) {
        const QString shown = qs(error->display());
        // A parse error goes both to the log and to the status line, and no runner is made.
        auto_log_.append(QStringLiteral("script error: ") + shown);
        return context_.status.show_failure(QStringLiteral("Script error: ") + shown);
    }
    ParsedScript& script = std::get<ParsedScript>(parsed);
    for (const std::string& warning : script.warnings)
        auto_log_.append(QStringLiteral("warning: ") + qs(warning));
    auto_log_.append(QStringLiteral("run ") + displayed(script_path_.filename()));

    // next_id_, one past the last id sent, is handed to the runner with the commands and the
    // interval.
    runner_.emplace(std::move(script.commands), *interval, next_id_);
    s.set_auto_running(true);
    step(context_.now_ms()); // the first line goes out within the click
}

void ScriptFeature::step(std::uint64_t now_ms)
{
    if (!runner_)
        return;
    // The port is checked before each step, so a closed or lost port ends the run instead of
    // sending.
    if (!context_.state.connected())
        return stop(QStringLiteral("stopped: serial port closed"));
    if (context_.state.port_lost())
        return stop_script_port_lost();

    ScriptStepOutcome outcome = runner_->step(now_ms);
    // The condition a command resolved to is logged by name.
    if (outcome.result)
        auto_log_.append(qs(script_condition_name(*outcome.result)));
    // Done and send may come in one outcome: stop drops the runner, but the outcome is already
    // local, so its last line still goes out below.
    if (outcome.done)
        stop(QStringLiteral("done"));
    if (outcome.send) {
        // Advanced past each id sent, so a later run does not reuse one.
        next_id_ = outcome.send->id + 1;
        context_.send(command::SendTracked{std::move(outcome.send->text), outcome.send->id});
    }
}

void ScriptFeature::stop_script_port_lost()
{
    if (runner_)
        stop(QStringLiteral("stopped: serial port lost"));
}

void ScriptFeature::on_edit_script()
{
    // Copied so that the answer callback acts on the path asked about, even if a browse changes
    // script_path_ before the user replies.
    const std::filesystem::path path = script_path_;
    if (file_status_readable(path))
        return context_.desktop.open_with_desktop(displayed(path));
    context_.desktop.ask_yes_no(QStringLiteral("Error"), QStringLiteral("Script file doesn't exist! Create a file?"),
                                [this, path](bool yes) {
                                    if (!yes)
                                        return;
                                    // A file that cannot be created reports the path and the
                                    // error, and nothing is opened.
                                    if (const auto error = create_script_file(path))
                                        return context_.status.show_failure(
                                            QStringLiteral("Create %1: %2").arg(displayed(path), qs(error->text)));
                                    context_.desktop.open_with_desktop(displayed(path));
                                });
}

void ScriptFeature::on_browse_script()
{
    // The dialog opens on the current script: an open dialog refuses a proposed name that is
    // not there, so a missing script proposes only its folder.
    std::error_code ignored;
    // The error_code overload makes a failing status check count as no file instead of throwing.
    const QString name =
        std::filesystem::is_regular_file(script_path_, ignored) ? displayed(script_path_.filename()) : QString();
    context_.desktop.open_file({QStringLiteral("text files (*.txt)"), QStringLiteral("All files (*)")}, name,
                               displayed(script_path_.parent_path()), [this](std::optional<QString> chosen) {
                                   // A cancelled dialog or an empty choice keeps the current
                                   // script.
                                   if (!chosen || chosen->isEmpty())
                                       return;
                                   script_path_ = std::filesystem::path(chosen->toStdString());
                                   context_.state.set_script_path(displayed(script_path_));
                               });
}

void ScriptFeature::on_script_field() { context_.status.show(QStringLiteral("Script: ") + displayed(script_path_)); }

void ScriptFeature::on_clear_auto_log() { auto_log_.clear(); }

void ScriptFeature::on_open_script_format()
{
    // The format document is looked for in the executable's folder.
    const std::filesystem::path path = context_.env.exe_dir / script_format_name.toStdString();
    if (!file_status_readable(path))
        return context_.status.show_failure(QStringLiteral("%1 not found next to the exe").arg(script_format_name));
    context_.desktop.open_with_desktop(displayed(path));
}

} // namespace kelvo
