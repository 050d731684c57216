// OPEN, CLOSE, the port list refresh and the user-send gate.
#include "app/main/controller.hpp"

namespace kelvo {

// Fills two lists in the same order, so index i of port_list_ and index i of port_labels_ describe
// the same port.
void Controller::install_ports(std::vector<PortEntry> entries)
{
    QStringList names, labels;
    for (const PortEntry& p : entries) {
        names << QString::fromStdString(p.name);
        labels << QString::fromStdString(p.label);
    }
    port_list_.setStringList(names);
    port_labels_.setStringList(labels);
}

// Refuses silently while unconnected. While the port is lost, it also says in the status text that
// nothing was sent.
bool Controller::send_gate()
{
    if (!state_.connected())
        return false;
    if (state_.port_lost()) {
        state_.set_status_text(QStringLiteral("Port lost - reconnecting; not sent"));
        return false;
    }
    return true;
}

void Controller::on_open_port()
{
    auto baud = parse_baud(state_.baud_text().toStdString());
    if (auto* error = std::get_if<std::string>(&baud)) {
        state_.set_status_text(QString::fromStdString(*error));
        return;
    }
    PortSettings settings;
    settings.port_name = selected_port_name().toStdString();
    settings.baud = std::get<std::uint32_t>(baud);
    const int stop = state_.stop_bits_index();
    // Stop bits 1 and 2 are kept, and any other index, negative ones too, becomes 0.
    settings.stop_bits_index = static_cast<std::uint8_t>(stop == 2 ? 2 : stop == 1 ? 1 : 0);
    const int data = state_.data_bits_index();
    // A data-bits index outside 0–3 becomes 3, and a parity index outside 0–4 becomes 0.
    settings.data_bits_index = static_cast<std::uint8_t>(data >= 0 && data <= 3 ? data : 3);
    const int parity = state_.parity_index();
    settings.parity_index = static_cast<std::uint8_t>(parity >= 0 && parity <= 4 ? parity : 0);
    // Checked before the status text changes or the settings are saved, so an empty selection only
    // reports itself.
    if (settings.port_name.empty()) {
        state_.set_status_text(QStringLiteral("No port selected"));
        return;
    }
    state_.set_status_text(QStringLiteral("Connecting\u2026"));
    save_current_settings();
    send(command::Open{std::move(settings)});
}

void Controller::on_close_port() { send(command::Close{}); }

void Controller::on_refresh_ports()
{
    if (state_.connected())
        return;
    std::vector<PortEntry> entries = env_.list_ports();
    // An unchanged list leaves the models and the selection untouched.
    if (entries == port_cache_)
        return;
    port_cache_ = entries;
    const QString previous = selected_port_name();
    install_ports(std::move(entries));
    // Reselects the previous port by name wherever it now stands. If it is gone, the first entry
    // is selected.
    const qsizetype at = port_list_.stringList().indexOf(previous);
    state_.set_port_index(at >= 0 ? static_cast<int>(at) : 0);
}

} // namespace kelvo
