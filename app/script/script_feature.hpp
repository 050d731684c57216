#pragma once
// The controller's side of auto scripts: the actions of the auto-script page (Execute/Stop,
// Edit, Browse, Template, Clear Auto Log) and of HELP's script format item, the running
// script, and the auto log. The runner advances once per poll tick on the tick's lines;
// each script line goes to the worker as a tracked send whose echo tells the runner the line
// went out.

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/feature/controller_feature.hpp"
#include "app/script/auto_log.hpp"
#include "core/script/script_runner.hpp"

namespace kelvo {

class ScriptFeature : public ControllerFeature {
public:
    // Sets the script path to "example_script.txt" next to the executable and installs the
    // auto log into AppState.
    explicit ScriptFeature(ControllerContext& context);

    void install_handlers() override;
    // A running script reads the tick's lines.
    bool wants_lines() const override { return running(); }
    // Hands the tick's lines to the runner, then runs one step.
    void on_batch(const std::vector<std::string>& batch, std::uint64_t now_ms) override;
    // A lost port stops the script before the controller shows the loss.
    void on_event(const SerialEvent& event) override;

    // The handlers of the page's and the menu's actions.
    void on_script_execute();
    void on_edit_script();
    void on_browse_script();
    void on_script_field();
    void on_clear_auto_log();
    void on_open_script_format();

    // One runner step at now_ms; also run at once when a script starts.
    void step(std::uint64_t now_ms);
    void stop_script_port_lost();

    const std::filesystem::path& script_path() const { return script_path_; }
    AutoLog& auto_log() { return auto_log_; }
    bool running() const { return runner_.has_value(); }
    // The id the next tracked send will carry; counts over all runs.
    std::uint64_t next_id() const { return next_id_; }

private:
    void stop(const QString& why);

    ControllerContext& context_;
    std::optional<ScriptRunner> runner_;
    std::filesystem::path script_path_;
    AutoLog auto_log_;
    std::uint64_t next_id_ = 0;
};

} // namespace kelvo
