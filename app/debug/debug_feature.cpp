// The debug feature's start-up, the shared port check and the poll tick's share.
#include "app/debug/debug_feature.hpp"

#include "app/feature/port_not_open.hpp"
#include "app/text/qt_text.hpp"
#include "core/register/hex_text.hpp"
#include "core/wifi_debug/fa_counter.hpp"

namespace kelvo {

DebugFeature::DebugFeature(ControllerContext& context) : context_(context)
{
    edcca_list_.setStringList({"0", "1", "9"});
    // The feature owns these three models; AppState is given only their addresses, so the feature
    // has to outlive any use AppState makes of them.
    context_.state.set_edcca_list(&edcca_list_);
    context_.state.set_reg_bits(&reg_bits_);
    context_.state.set_reg_type_list(&reg_type_list_);
    // Fills the bit view with all-clear cells, so it has cells to show before any read or typed
    // value.
    set_register_bits(0);
}

void DebugFeature::install_handlers()
{
    AppState::Handlers& h = context_.state.handlers();
    // Each handler captures this, so AppState must not call a handler once the feature is gone.
    h.register_type_selected = [this](int row) { register_type_selected(row); };
    h.read_register = [this] { read_register(); };
    h.write_register = [this] { write_register(); };
    h.dump_registers = [this] { dump_registers(); };
    h.register_value_edited = [this](const QString& text) { register_value_edited(text); };
    h.register_bit_clicked = [this](int cell) { register_bit_clicked(cell); };
    h.set_dig_margin = [this] { set_dig_margin(); };
    h.set_edcca = [this] { set_edcca(); };
    h.set_power_save = [this](bool enable) { set_power_save(enable); };
    h.set_dbg_margin = [this] { set_dbg_margin(); };
}

// A pending read keeps its type: its reply is still matched as it was asked.
void DebugFeature::on_chip_changed(ChipId chip) { register_types_for_chip(chip); }

bool DebugFeature::require_port_open()
{
    // The connection is checked before the send gate, so a closed port gets the fixed text and the
    // gate is asked only while connected.
    if (!context_.state.connected()) {
        show_failure(std::string(port_not_open_text));
        return false;
    }
    return context_.send_gate();
}

void DebugFeature::on_line(const std::string& text, std::uint64_t now_ms)
{
    if (pending_read_) {
        // A line that does not match leaves the read waiting for a later line or its timeout.
        if (const auto reply = pending_read_->match(text)) {
            AppState& s = context_.state;
            if (reply->value) {
                s.set_reg_value_text(qs(hex_upper8(*reply->value)));
                s.set_reg_value_invalid(false);
                set_register_bits(*reply->value);
            } else {
                // The value field and the bit view keep the blank the read started with.
                show_failure(malformed_reply_text(text));
            }
            // A reply ends the read whether or not its value could be read, so a malformed reply
            // does not wait on to time out.
            s.set_reg_reading(false);
            pending_read_.reset();
        }
    }
    // Every line, whether or not it answered the read, also goes to the monitor, so a read and the
    // monitor can run at once.
    if (fa_monitor_) {
        fa_take_samples(*fa_monitor_, text);
        if (fa_interval_tick(*fa_monitor_, now_ms))
            show_fa_counters();
    }
}

void DebugFeature::after_lines(std::uint64_t now_ms)
{
    // An interval may end in a tick without lines.
    if (fa_monitor_ && fa_interval_tick(*fa_monitor_, now_ms))
        show_fa_counters();
    // A read that is still unanswered when its time runs out ends here, with the reading flag
    // cleared as after a reply.
    if (pending_read_ && pending_read_->expired(now_ms)) {
        show_failure(pending_read_->timeout_text());
        context_.state.set_reg_reading(false);
        pending_read_.reset();
    }
}

void DebugFeature::show_failure(const std::string& text) { context_.status.show_failure(qs(text)); }

void DebugFeature::send_line(const std::string& text) { context_.send(command::SendLine{text}); }

void DebugFeature::show_fa_counters()
{
    // Called only while fa_monitor_ holds a monitor.
    context_.state.set_cck_fa_text(qs(optional_number_text(fa_monitor_->cck_average)));
    context_.state.set_ofdm_fa_text(qs(optional_number_text(fa_monitor_->ofdm_average)));
}

} // namespace kelvo
