#pragma once
// The register panel and the Wi-Fi debug controls: their ten handlers, the one register read
// that waits for its reply, and the false-alarm monitor that the DBG button runs. Both live
// on the UI thread; the poll tick feeds them every board line and then checks their clocks.

#include <QStringListModel>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/feature/controller_feature.hpp"
#include "app/state/bool_list_model.hpp"
#include "core/register/pending_register_read.hpp"
#include "core/register/register_type.hpp"
#include "core/wifi_debug/fa_monitor.hpp"
#include "core/wifi_debug/wifi_debug_commands.hpp"

namespace kelvo {

class DebugFeature : public ControllerFeature {
public:
    // Shows the EDCCA choices and the empty bit view, and installs the feature's models into
    // AppState. The register types stay empty until on_chip_changed shows the start chip's.
    explicit DebugFeature(ControllerContext& context);

    void install_handlers() override;
    void on_chip_changed(ChipId chip) override;
    // A register read waits for its reply; the Wi-Fi monitor counts its samples.
    bool wants_lines() const override { return pending_read_ || fa_monitor_; }
    void on_line(const std::string& text, std::uint64_t now_ms) override;
    void after_lines(std::uint64_t now_ms) override;

    // True when a register or debug command may go out now; otherwise the status line says
    // why ("Serial port is not open!", or the lost-port text of the send gate).
    bool require_port_open();

    // Register panel.
    void register_types_for_chip(ChipId chip);
    void set_register_bits(std::uint32_t value);
    void read_register();
    void write_register();
    void dump_registers();
    void register_type_selected(int row);
    void register_bit_clicked(int cell);
    void register_value_edited(const QString& text);

    // Wi-Fi debug controls.
    bool send_at_command(const OrFailure<AtCommand>& command);
    void set_power_save(bool enable);
    void set_edcca();
    void set_dig_margin();
    void set_dbg_margin();

    const std::optional<PendingRegisterRead>& pending_read() const { return pending_read_; }
    const std::optional<FaMonitor>& fa_monitor() const { return fa_monitor_; }

private:
    RegisterType chosen_type() const;
    // Every status text of the debug page tells of a refusal or a failure: a read without a
    // reply or with a reply it cannot read, a field that is no hex number, a closed port.
    void show_failure(const std::string& text);
    void send_line(const std::string& text);
    void show_fa_counters();

    ControllerContext& context_;
    std::vector<RegisterType> register_types_;
    std::optional<PendingRegisterRead> pending_read_;
    std::optional<FaMonitor> fa_monitor_;
    QStringListModel edcca_list_;
    BoolListModel reg_bits_;
    QStringListModel reg_type_list_;
};

} // namespace kelvo
