/*
 * Moves settings between the settings file, the command line and AppState. apply_stored loads the
 * file and writes each value into the state, falling back or clamping where a stored value cannot
 * be shown, and apply_command_line then puts this run's overrides on top and reports warnings on
 * the status line. collect starts from the file's current contents and overwrites only the fields
 * the window holds, so other fields survive a save. The dialog's OK reaches on_settings_accepted
 * through the handler that install_handlers puts in AppState, and that method checks both texts
 * before anything changes.
 */
#include "app/settings/settings_feature.hpp"

#include <algorithm>

#include "app/text/qt_text.hpp"

namespace kelvo {
namespace {

// Only ASCII capitals are folded, so "com3" equals "COM3"; other bytes must match exactly, and
// strings of different lengths never match.
bool ascii_iequal(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The first display position whose chip name matches.
template <typename Match>
std::optional<int> find_chip(Match match)
{
    // Positions follow chip_display_order, so the result is a display position of the kind
    // set_chip_index takes, not a chip's own number.
    for (std::size_t pos = 0; pos < chip_count; ++pos)
        if (match(chip_name(chip_display_order[pos])))
            return static_cast<int>(pos);
    return std::nullopt;
}

} // namespace

SettingsFeature::SettingsFeature(ControllerContext& context) : context_(context) {}

// Sends the flag as AppState holds it at that moment, so the worker's time stamps match what the
// window shows.
void SettingsFeature::on_worker_started() { context_.send(command::SetTimestamp{context_.state.show_timestamps()}); }

void SettingsFeature::install_handlers()
{
    context_.state.handlers().settings_accepted = [this](const QString& row, const QString& size, bool timestamps,
                                                         bool day) {
        // The dialog reads a text: empty when the values were taken.
        const std::optional<Failure> refused = on_settings_accepted(row, size, timestamps, day);
        // A refusal becomes its text, and acceptance becomes the empty QString that
        // Handlers::settings_accepted uses to mean "taken".
        return refused ? qs(refused->text) : QString();
    };
}

void SettingsFeature::apply_stored()
{
    const Settings settings = load_settings(context_.env.settings_file);
    AppState& s = context_.state;
    // The stored name must match exactly, unlike --chip; an unknown or empty name falls back to
    // display position 0.
    s.set_chip_index(find_chip([&](std::string_view name) { return name == settings.chip; }).value_or(0));
    // An empty stored port, or one no longer listed, leaves port_index as it was; with duplicate
    // names the first listed index wins.
    if (!settings.port.empty()) {
        const std::vector<PortEntry> ports = context_.env.list_ports();
        for (std::size_t i = 0; i < ports.size(); ++i)
            if (ports[i].name == settings.port) {
                s.set_port_index(static_cast<int>(i));
                break;
            }
    }
    // Only a baud text that parse_baud accepts is shown; any other leaves the shown baud
    // untouched.
    if (std::holds_alternative<std::uint32_t>(parse_baud(settings.baud)))
        context_.show_baud(qs(settings.baud));
    s.set_data_bits_index(settings.data_bits_idx);
    s.set_parity_index(settings.parity_idx);
    s.set_stop_bits_index(settings.stop_bits_idx);
    s.set_encoding_index(settings.encoding_idx);
    s.set_show_timestamps(settings.timestamp);
    s.set_day_theme(settings.day_mode);

    // Rows the stored lists do not have: an empty pattern, enabled for the first four rows.
    for (int row = 0; row < AppState::scope_row_count; ++row) {
        const auto i = static_cast<std::size_t>(row);
        // Stored list entries past scope_row_count are ignored, and missing ones take the defaults
        // below.
        s.set_scope_pattern(row, i < settings.scope_patterns.size() ? qs(settings.scope_patterns[i]) : QString());
        s.set_scope_enabled(row, i < settings.scope_enabled.size() ? bool(settings.scope_enabled[i]) : row < 4);
    }
    // An empty stored window keeps the state's current text, while an empty X pattern is written
    // through as empty.
    if (!settings.scope_window.empty())
        s.set_scope_window_text(qs(settings.scope_window));
    s.set_scope_x_text(qs(settings.scope_x_pattern));
    // A stored limit below 1, e.g. 0, becomes 1.
    s.set_row_count(settings.row_limit >= 1 ? settings.row_limit : 1);
    // The state holds an int, so a stored 4294967295 becomes 2147483647.
    s.set_log_size(static_cast<int>(std::min<std::uint32_t>(settings.log_size_kb, INT32_MAX)));
    stored_auto_interval_ms_ = settings.auto_interval_ms;
}

bool SettingsFeature::apply_command_line(const CommandLineStart& command_line)
{
    // A copy, so the command line's own warnings come first and the override warnings are added
    // after them, all joined with "; ".
    std::vector<std::string> warnings = command_line.warnings;
    apply_overrides(command_line.args, warnings);
    QStringList joined;
    for (const std::string& w : warnings)
        joined << qs(w);
    if (joined.isEmpty())
        context_.status.show(QStringLiteral("Idle"));
    else
        context_.status.show_failure(joined.join(QStringLiteral("; ")));
    // True only when neither parsing nor applying the overrides gave a warning.
    return warnings.empty();
}

void SettingsFeature::apply_overrides(const GuiArgs& args, std::vector<std::string>& warnings)
{
    AppState& s = context_.state;
    if (args.chip) {
        // An unknown chip name leaves the chip as it was and adds a warning instead.
        if (auto pos = find_chip([&](std::string_view name) { return ascii_iequal(name, *args.chip); }))
            s.set_chip_index(*pos);
        else
            warnings.push_back("--chip " + *args.chip + ": no such chip");
    }
    if (args.port) {
        const std::vector<PortEntry> ports = context_.env.list_ports();
        auto it = std::find_if(ports.begin(), ports.end(),
                               [&](const PortEntry& p) { return ascii_iequal(p.name, *args.port); });
        // The listed spelling is passed on, so "--port com3" selects "COM3", together with the
        // same list the match came from.
        if (it != ports.end())
            context_.select_port(it->name, ports);
        else
            warnings.push_back("--port " + *args.port + ": port not found");
    }
    // The number is shown as given, with no parse_baud check at this point.
    if (args.baud)
        context_.show_baud(QString::number(*args.baud));
}

void SettingsFeature::show_auto_interval()
{
    context_.state.set_auto_interval_text(QString::number(stored_auto_interval_ms_));
}

Settings SettingsFeature::collect() const
{
    const AppState& s = context_.state;
    // Fields this method never sets keep the file's values; a missing or unreadable file gives
    // defaults for them.
    Settings out = load_settings(context_.env.settings_file);
    out.chip = std::string(chip_name(chip_at_display_position(s.chip_index())));
    out.port = context_.selected_port_name().toStdString();
    const std::string baud = s.baud_text().toStdString();
    // A baud text that fails parse_baud keeps the file's stored baud rather than saving the bad
    // text.
    if (std::holds_alternative<std::uint32_t>(parse_baud(baud)))
        out.baud = baud;
    out.data_bits_idx = s.data_bits_index();
    out.parity_idx = s.parity_index();
    out.stop_bits_idx = s.stop_bits_index();
    out.encoding_idx = s.encoding_index();
    out.timestamp = s.show_timestamps();
    // Cleared so the lists hold exactly scope_row_count entries, whatever the file had.
    out.scope_patterns.clear();
    out.scope_enabled.clear();
    for (int row = 0; row < AppState::scope_row_count; ++row) {
        out.scope_patterns.push_back(s.scope_pattern(row).toStdString());
        out.scope_enabled.push_back(s.scope_enabled(row));
    }
    out.scope_window = s.scope_window_text().toStdString();
    out.scope_x_pattern = s.scope_x_text().toStdString();
    out.row_limit = s.row_count();
    // A negative size from the state is saved as 0.
    out.log_size_kb = s.log_size() > 0 ? static_cast<std::uint32_t>(s.log_size()) : 0;
    // An interval text that does not parse keeps the file's stored interval.
    if (auto interval = parse_u32_text(s.auto_interval_text().toStdString()))
        out.auto_interval_ms = *interval;
    out.day_mode = s.day_theme();
    return out;
}

void SettingsFeature::save() const { (void)save_settings(context_.env.settings_file, collect()); }

std::optional<Failure> SettingsFeature::on_settings_accepted(const QString& row_text, const QString& size_text,
                                                             bool timestamps, bool day)
{
    // Both texts are checked before any state changes, so a refusal leaves the state and the file
    // untouched.
    auto checked = check_settings_texts(row_text.toStdString(), size_text.toStdString());
    if (auto* refused = std::get_if<Failure>(&checked))
        return std::move(*refused);
    const SettingsDialogValues values = std::get<SettingsDialogValues>(checked);
    AppState& s = context_.state;
    s.set_row_count(values.row_count);
    s.set_log_size(values.log_size_kb);
    // SetTimestamp goes out only on a real change, so an OK that keeps the same flag sends nothing
    // to the worker.
    if (timestamps != s.show_timestamps()) {
        s.set_show_timestamps(timestamps);
        context_.send(command::SetTimestamp{timestamps});
    }
    s.set_day_theme(day);
    // Comes after every set, so collect reads the values just accepted.
    save();
    return std::nullopt;
}

} // namespace kelvo
