#pragma once
// The settings between the file, the command line and AppState: applied at start-up, the
// command line's overrides of this run on top, collected and saved whenever an action asks
// (OPEN, RUN, a close request, the settings dialog's OK), and the settings dialog's check.

#include <QString>

#include <cstdint>
#include <optional>

#include "app/command_line/command_line.hpp"
#include "app/feature/controller_feature.hpp"
#include "core/settings/settings_file.hpp"
#include "core/settings/settings_texts.hpp"

namespace kelvo {

class SettingsFeature : public ControllerFeature {
public:
    explicit SettingsFeature(ControllerContext& context);

    // SetTimestamp with the time stamps shown.
    void on_worker_started() override;
    // settings_accepted.
    void install_handlers() override;

    // Start-up: reads the settings file (defaults when it is missing or unreadable) and shows
    // its values. The script interval waits for show_auto_interval.
    void apply_stored();
    // Start-up: the overrides of this run, then the start-up warnings on the status line
    // ("Idle" without any). Gives whether there was no warning: only then may --connect press
    // OPEN.
    bool apply_command_line(const CommandLineStart& command_line);
    // Start-up, once the script side is set up: the stored script interval.
    void show_auto_interval();

    // The file's settings with what the window shows now.
    Settings collect() const;
    // Writes collect() to the settings file; a file that cannot be written does not stop the
    // action that saves.
    void save() const;
    // The settings dialog's OK: applies and saves the values when the texts pass, else the
    // message the dialog shows.
    [[nodiscard]] std::optional<Failure> on_settings_accepted(const QString& row_text, const QString& size_text,
                                                              bool timestamps, bool day);

private:
    void apply_overrides(const GuiArgs& args, std::vector<std::string>& warnings);

    ControllerContext& context_;
    std::uint32_t stored_auto_interval_ms_ = Settings{}.auto_interval_ms;
};

} // namespace kelvo
