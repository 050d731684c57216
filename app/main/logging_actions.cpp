// START/STOP of the serial log and OPEN DIR.
#include "app/main/controller.hpp"

#include "core/files/file_name.hpp"
#include "core/files/local_time.hpp"

#include <QFileInfo>

namespace kelvo {

// Stopping takes effect at once. Starting only opens a save dialog, and logging begins later in
// its callback, once a path has been chosen.
void Controller::on_logging_toggle()
{
    if (logging_) {
        send(command::EndLog{});
        logging_ = false;
        state_.set_logging(false);
        state_.set_status_text(QStringLiteral("Logging stopped"));
        return;
    }
    const QString port = selected_port_name();
    const LocalTime t = local_time_now();
    char stamp[32];
    // The name starts with year, month, day, then hour, minute and second with no separator
    // between them. Each field except the year is zero-padded to two digits, and a trailing
    // underscore joins it to the port name.
    std::snprintf(stamp, sizeof stamp, "%d_%02d_%02d_%02d%02d%02d_", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    const QString proposed = QString::fromLatin1(stamp) +
                             QString::fromStdString(sanitize_file_component(port.toStdString())) +
                             QStringLiteral(".txt");
    const QString folder = QString::fromStdString(log_folder().string());
    // A cancelled dialog gives no path and leaves logging_ and the window state as they were.
    desktop_.save_file({QStringLiteral("log (*.txt)")}, proposed, folder, [this, port](std::optional<QString> path) {
        if (!path)
            return;
        last_log_path_ = *path;
        const int size = state_.log_size();
        // A log size of zero or below is sent as 0.
        send(command::BeginLog{path->toStdString(), port.toStdString(),
                               size > 0 ? static_cast<std::uint64_t>(size) : 0U});
        logging_ = true;
        state_.set_logging(true);
        state_.set_status_text(QStringLiteral("Logging to %1").arg(*path));
    });
}

// Prefers the folder of the last log chosen in this run and falls back to env_.log_dir when there
// is none or it has no parent.
std::filesystem::path Controller::log_folder() const
{
    std::filesystem::path dir;
    if (last_log_path_)
        dir = std::filesystem::path(last_log_path_->toStdString()).parent_path();
    if (dir.empty())
        dir = env_.log_dir;
    // Made here, so that the file manager and the save dialog can open it.
    std::error_code ignored;
    // A failure to create the folder is ignored; the path is returned either way.
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

void Controller::on_open_log_dir() { desktop_.open_with_desktop(QString::fromStdString(log_folder().string())); }

} // namespace kelvo
