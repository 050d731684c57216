#pragma once
// START/STOP of the serial log and OPEN DIR of the LOGGING panel. The worker opens, writes and
// rotates the file; this side asks the user where it goes, tells the worker, and follows the
// worker's word when the log ends by itself.

#include <QString>

#include <filesystem>
#include <optional>

#include "app/feature/controller_feature.hpp"

namespace kelvo {

class SerialLogFeature : public ControllerFeature {
public:
    explicit SerialLogFeature(ControllerContext& context);

    // toggle_logging, open_log_dir.
    void install_handlers() override;
    // A log the worker could not start or keep ends here (LogStopped).
    void on_event(const SerialEvent& event) override;

    void on_logging_toggle();
    void on_open_log_dir();
    // The folder of the last log started, else the default log folder; created if missing.
    std::filesystem::path log_folder() const;

    bool logging() const { return logging_; }

private:
    ControllerContext& context_;
    bool logging_ = false;
    std::optional<QString> last_log_path_;
};

} // namespace kelvo
