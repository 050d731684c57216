#pragma once
// The serial settings panel: the line-setting choices, the port list and its refresh, OPEN and
// CLOSE, the ENCODING and CLOSE ON DOWNLOAD choices, and the send gate that every action
// sending to the board passes first. The worker's answers (the port's state, its loss, its
// notes) reach the status line and the connection text here. None of this touches the port:
// it only sends commands to the worker.

#include <QString>
#include <QStringListModel>

#include <optional>
#include <string>
#include <vector>

#include "app/feature/controller_feature.hpp"
#include "core/serial/port_list.hpp"

namespace kelvo {

class PortFeature : public ControllerFeature {
public:
    explicit PortFeature(ControllerContext& context);

    // Start-up: the baud, data-bits, parity, stop-bits and encoding choices.
    void show_line_choices();
    // Start-up: the ports listed now.
    void show_ports();

    // SetUtf8 with the ENCODING shown.
    void on_worker_started() override;
    // port_open_clicked, port_close_clicked, refresh_ports, encoding_selected,
    // close_on_download_changed.
    void install_handlers() override;
    // Status, Reconnecting and Info. The board's side (a stopped script, an ended eFuse run)
    // has seen the event before, and the features after this one (the log view, the serial
    // log, the settings, the window) write no status text for these events, so the status
    // line keeps the port's own text.
    void on_event(const SerialEvent& event) override;

    // True when a user action may send to the board now; while the port is being reopened
    // the status line says "Port lost - reconnecting; not sent".
    bool send_gate();
    // The name in the port list's selected row, or empty.
    QString selected_port_name() const;

    // Shows a baud text and selects its entry of the baud choices when it is one.
    void show_baud(const QString& text);
    // Selects the port `name` of a fresh `listing`; a port that appeared since the list was
    // shown is added by showing the listing.
    void select_port(const std::string& name, const std::vector<PortEntry>& listing);

    void on_open_port();
    void on_close_port();
    void on_refresh_ports();

private:
    // Shows `entries` in the port list and keeps them as the listing shown.
    void show_port_entries(std::vector<PortEntry> entries);
    // The worker's decoding for the ENCODING choice `index`: UTF-8 but for ASCII.
    void send_encoding(int index);

    ControllerContext& context_;
    // The listing the port list shows, whichever way it came there (the start-up listing, a
    // port named on the command line, a refresh); it only tells whether the next refresh
    // differs. Kept with every listing shown, so that a port unplugged before the first
    // refresh is not taken for "nothing changed".
    std::vector<PortEntry> port_cache_;
    QStringListModel baud_list_, data_bits_list_, parity_list_, stop_bits_list_, encoding_list_, port_list_,
        port_labels_;
};

} // namespace kelvo
