/*
 * Logs the serial stream to a file. The toggle either ends the log, or asks the desktop for a save
 * path and then tells the worker to begin one. A LogStopped event from the worker turns logging
 * off and shows its text as a failure. logging_ mirrors the state's flag, and the last chosen path
 * decides the folder offered next.
 */
#include "app/serial_log/serial_log_feature.hpp"

#include "app/text/qt_text.hpp"
#include "core/files/file_name.hpp"
#include "core/files/local_time.hpp"

namespace kelvo {

SerialLogFeature::SerialLogFeature(ControllerContext& context) : context_(context) {}

void SerialLogFeature::install_handlers()
{
    AppState::Handlers& h = context_.state.handlers();
    h.toggle_logging = [this] { on_logging_toggle(); };
    h.open_log_dir = [this] { on_open_log_dir(); };
}

void SerialLogFeature::on_event(const SerialEvent& event)
{
    // The log ended on the worker's side, so the local flag and the shown state both go off
    // without sending EndLog.
    if (const auto* stopped = std::get_if<event::LogStopped>(&event)) {
        logging_ = false;
        context_.state.set_logging(false);
        context_.status.show_failure(qs(stopped->text));
    }
}

void SerialLogFeature::on_logging_toggle()
{
    AppState& s = context_.state;
    if (logging_) {
        context_.send(command::EndLog{});
        logging_ = false;
        s.set_logging(false);
        context_.status.show(QStringLiteral("Logging stopped"));
        return;
    }
    const QString port = context_.selected_port_name();
    const QString proposed = qs(date_time_stamp(local_time_now()) + '_' + sanitize_file_component(port.toStdString())) +
                             QStringLiteral(".txt");
    const QString folder = qs(log_folder().string());
    context_.desktop.save_file({QStringLiteral("log (*.txt)")}, proposed, folder,
                               [this, port](std::optional<QString> path) {
                                   if (!path)
                                       return;
                                   AppState& state = context_.state;
                                   last_log_path_ = *path;
                                   const int size = state.log_size();
                                   // A log size of zero or less is sent as 0, which BeginLog takes
                                   // as no limit.
                                   context_.send(command::BeginLog{path->toStdString(), port.toStdString(),
                                                                   size > 0 ? static_cast<std::uint64_t>(size) : 0U});
                                   logging_ = true;
                                   state.set_logging(true);
                                   context_.status.show(QStringLiteral("Logging to %1").arg(*path));
                               });
}

std::filesystem::path SerialLogFeature::log_folder() const
{
    std::filesystem::path dir;
    // The folder of the last chosen log file comes first. With no earlier log, or a path without a
    // folder part, the environment's log directory is used.
    if (last_log_path_)
        dir = std::filesystem::path(last_log_path_->toStdString()).parent_path();
    if (dir.empty())
        dir = context_.env.log_dir;
    // Made here, so that the file manager and the save dialog can open it.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

void SerialLogFeature::on_open_log_dir() { context_.desktop.open_with_desktop(qs(log_folder().string())); }

} // namespace kelvo
