/*
 * Turns the serial panel's choices into commands for the worker, and the worker's events into the
 * status line and the connection text. At start-up, show_line_choices and show_ports fill the
 * choice models and hand AppState pointers to them. The port names, their labels and port_cache_
 * are set together, and only by show_port_entries. selected_port_name reads the row from
 * AppState's port_index. OPEN checks the baud text and the chosen port before it saves the
 * settings and sends Open; a refresh only happens while unconnected and only redraws when the
 * listing differs.
 */
#include "app/port/port_feature.hpp"

#include <algorithm>
#include <utility>

#include "app/text/qt_text.hpp"
#include "core/serial/baud_rates.hpp"
#include "core/settings/settings_texts.hpp"

namespace kelvo {
namespace {

// Copies each entry of baud_rate_choices in order, reserving room for all of them first.
QStringList baud_rates()
{
    QStringList rates;
    rates.reserve(static_cast<qsizetype>(baud_rate_choices.size()));
    for (const std::string_view rate : baud_rate_choices)
        rates.append(QString::fromLatin1(rate));
    return rates;
}

// The ENCODING choices, in the order shown.
const QStringList encodings{"UTF-8", "ASCII"};
// Index of "ASCII" in encodings: send_encoding asks for ASCII only at this index, so every other
// index, out-of-range ones too, means UTF-8.
constexpr int ascii_encoding = 1;

} // namespace

PortFeature::PortFeature(ControllerContext& context) : context_(context) {}

void PortFeature::show_line_choices()
{
    AppState& s = context_.state;
    baud_list_.setStringList(baud_rates());
    data_bits_list_.setStringList({"5", "6", "7", "8"});
    parity_list_.setStringList({"None", "Odd", "Even", "Mark", "Space"});
    stop_bits_list_.setStringList({"1", "1.5", "2"});
    encoding_list_.setStringList(encodings);
    s.set_baud_list(&baud_list_);
    s.set_data_bits_list(&data_bits_list_);
    s.set_parity_list(&parity_list_);
    s.set_stop_bits_list(&stop_bits_list_);
    s.set_encoding_list(&encoding_list_);
}

void PortFeature::show_ports()
{
    show_port_entries(context_.env.list_ports());
    context_.state.set_port_list(&port_list_);
    context_.state.set_port_labels(&port_labels_);
}

void PortFeature::install_handlers()
{
    AppState::Handlers& h = context_.state.handlers();
    h.port_open_clicked = [this] { on_open_port(); };
    h.port_close_clicked = [this] { on_close_port(); };
    h.refresh_ports = [this] { on_refresh_ports(); };
    h.encoding_selected = [this](int index) { send_encoding(index); };
    h.close_on_download_changed = [this](bool on) { context_.send(command::SetCloseOnDownload{on}); };
}

void PortFeature::on_worker_started() { send_encoding(context_.state.encoding_index()); }

void PortFeature::send_encoding(int index) { context_.send(command::SetUtf8{index != ascii_encoding}); }

void PortFeature::on_event(const SerialEvent& event)
{
    AppState& s = context_.state;
    // Any Status event ends the lost state, whether it reports the port connected or not.
    if (const auto* status = std::get_if<event::Status>(&event)) {
        s.set_port_lost(false);
        s.set_connected(status->connected);
        if (status->failure)
            context_.status.show_failure(qs(status->text));
        else
            context_.status.show(qs(status->text));
        const QString port = selected_port_name();
        // The baud text is trimmed: port "COM3" with baud text " 115200 " reads "Serial:
        // COM3,115200".
        s.set_connection_text(status->connected ? QStringLiteral("Serial: %1,%2").arg(port, s.baud_text().trimmed())
                                                : QStringLiteral("Serial Unconnected"));
    } else if (const auto* reconnecting = std::get_if<event::Reconnecting>(&event)) {
        s.set_port_lost(reconnecting->on);
        // The general text; the worker's reason, a failure, follows in the same tick and
        // takes its place.
        if (reconnecting->on)
            context_.status.show(QStringLiteral("Port lost - reconnecting..."));
    } else if (const auto* info = std::get_if<event::Info>(&event)) {
        context_.status.show_failure(qs(info->text));
    }
}

bool PortFeature::send_gate()
{
    AppState& s = context_.state;
    if (!s.connected())
        return false;
    if (s.port_lost()) {
        context_.status.show_failure(QStringLiteral("Port lost - reconnecting; not sent"));
        return false;
    }
    return true;
}

QString PortFeature::selected_port_name() const
{
    const QStringList names = port_list_.stringList();
    // A negative port_index such as -1 is read as row 0; a row past the end of the list gives an
    // empty name.
    const int row = std::max(context_.state.port_index(), 0);
    return row < names.size() ? names[row] : QString();
}

void PortFeature::show_baud(const QString& text)
{
    context_.state.set_baud_text(text);
    // A text that is not one of the choices is still shown, but the baud index stays where it was.
    if (const qsizetype at = baud_list_.stringList().indexOf(text); at >= 0)
        context_.state.set_baud_index(static_cast<int>(at));
}

void PortFeature::select_port(const std::string& name, const std::vector<PortEntry>& listing)
{
    const QString shown = qs(name);
    qsizetype at = port_list_.stringList().indexOf(shown);
    // A name missing from the shown list makes the fresh listing replace it; a name still missing
    // after that selects row 0.
    if (at < 0) {
        show_port_entries(listing);
        at = port_list_.stringList().indexOf(shown);
    }
    context_.state.set_port_index(static_cast<int>(std::max<qsizetype>(at, 0)));
}

void PortFeature::on_open_port()
{
    AppState& s = context_.state;
    // A baud text that does not parse stops OPEN at once with the parser's own text, before the
    // port is even looked at.
    auto baud = parse_baud(s.baud_text().toStdString());
    if (auto* failure = std::get_if<Failure>(&baud)) {
        context_.status.show_failure(qs(failure->text));
        return;
    }
    PortSettings settings;
    settings.port_name = selected_port_name().toStdString();
    settings.baud = std::get<std::uint32_t>(baud);
    const int stop = s.stop_bits_index();
    // Out-of-range indexes fall back to a default: stop bits other than 1 or 2 become 0 ("1"),
    // data bits become 3 ("8"), parity becomes 0 ("None"); for example, parity 7 becomes 0.
    settings.stop_bits_index = static_cast<std::uint8_t>(stop == 2 ? 2 : stop == 1 ? 1 : 0);
    const int data = s.data_bits_index();
    settings.data_bits_index = static_cast<std::uint8_t>(data >= 0 && data <= 3 ? data : 3);
    const int parity = s.parity_index();
    settings.parity_index = static_cast<std::uint8_t>(parity >= 0 && parity <= 4 ? parity : 0);
    // Checked after the settings are built; when empty, nothing is saved and nothing is sent.
    if (settings.port_name.empty()) {
        context_.status.show_failure(QStringLiteral("No port selected"));
        return;
    }
    context_.status.show(QStringLiteral("Connecting\u2026"));
    // Saved only once both checks pass, and before Open is sent.
    context_.save_settings();
    context_.send(command::Open{std::move(settings)});
}

void PortFeature::on_close_port() { context_.send(command::Close{}); }

void PortFeature::on_refresh_ports()
{
    // While connected, the list stays as it is, so the open port stays the selected row.
    if (context_.state.connected())
        return;
    std::vector<PortEntry> entries = context_.env.list_ports();
    // An unchanged listing returns here, and the current selection stays untouched.
    if (entries == port_cache_)
        return;
    const QString previous = selected_port_name();
    show_port_entries(std::move(entries));
    const qsizetype at = port_list_.stringList().indexOf(previous);
    // The name selected before is searched for in the new list; a port that has gone selects row
    // 0.
    context_.state.set_port_index(at >= 0 ? static_cast<int>(at) : 0);
}

void PortFeature::show_port_entries(std::vector<PortEntry> entries)
{
    QStringList names, labels;
    for (const PortEntry& p : entries) {
        names << qs(p.name);
        labels << qs(p.label);
    }
    port_list_.setStringList(names);
    port_labels_.setStringList(labels);
    // Stored together with the models, so the next refresh compares against exactly what is shown.
    port_cache_ = std::move(entries);
}

} // namespace kelvo
