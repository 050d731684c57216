// The Wi-Fi debug controls: power save, EDCCA, DIG margin and the DBG button, which starts
// and stops the false-alarm monitor.
#include "app/debug/debug_feature.hpp"

#include <variant>

namespace kelvo {

bool DebugFeature::send_at_command(const OrFailure<AtCommand>& command)
{
    // The port check comes first: without a port the user learns that before any input error.
    if (!require_port_open())
        return false;
    if (const auto* at = std::get_if<AtCommand>(&command)) {
        send_line(at->text);
        return true;
    }
    show_failure(std::get<Failure>(command).text);
    return false;
}

void DebugFeature::set_power_save(bool enable) { send_at_command(AtCommand{power_save_command(enable)}); }

void DebugFeature::set_edcca() { send_at_command(AtCommand{edcca_command(context_.state.edcca_index())}); }

void DebugFeature::set_dig_margin()
{
    send_at_command(dig_margin_command(context_.state.dig_margin_text().toStdString()));
}

void DebugFeature::set_dbg_margin()
{
    AppState& s = context_.state;
    if (fa_monitor_) {
        // Stopping sends nothing; the last averages stay on screen.
        fa_monitor_.reset();
        s.set_dbg_running(false);
        return;
    }
    // The fields are checked before the port, unlike the other controls.
    const auto request = dbg_start_request(s.dbg_margin_text().toStdString(), s.fa_interval_text().toStdString());
    if (const auto* error = std::get_if<Failure>(&request)) {
        show_failure(error->text);
        return;
    }
    const DbgStart& start = std::get<DbgStart>(request);
    if (!send_at_command(AtCommand{start.command}))
        return;
    fa_monitor_ = FaMonitor::start(start.interval_ms, context_.now_ms());
    s.set_cck_fa_text(QString());
    s.set_ofdm_fa_text(QString());
    s.set_dbg_running(true);
}

} // namespace kelvo
