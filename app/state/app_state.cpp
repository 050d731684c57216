/*
 * Implements AppState's parts that the property macros do not generate: the hand-off of the QML
 * singleton, model cells that watch for their model's destruction, the dispatch of callbacks, and
 * access to the scope rows by position. Each Q_INVOKABLE callback forwards to raise, which runs
 * the controller's handler from Handlers with that handler lifted out of its slot for the duration
 * of the call. The scope-row table maps a row position to the four generated accessors of that
 * row's Y properties, so callers such as the settings side can loop over rows instead of naming Y1
 * to Y6.
 */
#include "app/state/app_state.hpp"

#include <array>

#include <QQmlEngine>

#include <utility>

namespace kelvo {

namespace {

// The instance handed to QML engines. A weak link, so an engine created after the state is
// gone gets no singleton rather than a dangling one.
QPointer<AppState>& qml_instance()
{
    // A function-local static, so it exists from the first call on; being a QPointer it reads null
    // once the AppState it names is destroyed.
    static QPointer<AppState> instance;
    return instance;
}

} // namespace

AppState::AppState(QObject* parent) : QObject(parent) {}

// Only replaces the pointer; an engine that has already called create keeps the object it got.
void AppState::set_qml_instance(AppState* instance) { qml_instance() = instance; }

AppState* AppStateForeign::create(QQmlEngine*, QJSEngine*)
{
    // data() is null when no instance was set or it has been destroyed, and a null return gives
    // the engine no singleton.
    AppState* state = qml_instance().data();
    // Without this the engine would take the object and delete it with itself.
    if (state != nullptr)
        QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    return state;
}

void AppState::install_model(ModelCell& cell, QAbstractItemModel* model, void (AppState::*changed)())
{
    // Installing the model already held is a no-op: no reconnect and no change signal.
    if (cell.model == model)
        return;
    // Stops watching the previous model so that its later destruction no longer signals for this
    // cell; disconnecting an empty Connection does nothing.
    disconnect(cell.on_destroyed);
    cell.model = model;
    cell.on_destroyed = {};
    // The weak link reads null by the time `destroyed` is emitted, so readers that react to
    // the change see no model.
    if (model != nullptr)
        cell.on_destroyed = connect(model, &QObject::destroyed, this, changed);
    // Emitted for every real change, including the change to null, so bindings re-read the model.
    Q_EMIT(this->*changed)();
}

template <typename Fn, typename... Args>
typename Fn::result_type AppState::raise(Fn Handlers::*slot, Args&&... args)
{
    Fn& cell = handlers_.*slot;
    // An empty slot gives a value-initialised result: nothing for void callbacks, an empty QString
    // for settings_accepted.
    if (!cell)
        return typename Fn::result_type();
    // Put back even when the handler throws; a handler installed into the slot while this
    // one ran is kept.
    struct PutBack {
        Fn& cell;
        Fn handler;
        // Runs after the call returns or unwinds; it refills the slot only if the slot is still
        // empty, otherwise the taken handler is released with the guard.
        ~PutBack()
        {
            if (!cell)
                cell = std::move(handler);
        }
    } taken{cell, std::exchange(cell, nullptr)};
    // Runs the guard's copy, not the slot, so the handler stays alive even if the slot is
    // reassigned during the call.
    return taken.handler(std::forward<Args>(args)...);
}

// The window: its title bar and the settings dialog.
void AppState::close_clicked() { raise(&Handlers::close_clicked); }
void AppState::title_bar_drag() { raise(&Handlers::title_bar_drag); }
void AppState::minimize_clicked() { raise(&Handlers::minimize_clicked); }
void AppState::maximize_clicked() { raise(&Handlers::maximize_clicked); }
// The handler's text is passed back to the window; with no handler, or when re-entered, the result
// is an empty QString, which reads as accepted.
QString AppState::settings_accepted(const QString& row_count_text, const QString& log_size_text, bool time_stamps,
                                    bool day)
{
    return raise(&Handlers::settings_accepted, row_count_text, log_size_text, time_stamps, day);
}

// The chip and the serial port, and logging to files.
void AppState::chip_selected(int display_index) { raise(&Handlers::chip_selected, display_index); }
void AppState::refresh_ports() { raise(&Handlers::refresh_ports); }
void AppState::port_open_clicked() { raise(&Handlers::port_open_clicked); }
void AppState::port_close_clicked() { raise(&Handlers::port_close_clicked); }
void AppState::encoding_selected(int index) { raise(&Handlers::encoding_selected, index); }
void AppState::close_on_download_changed(bool on) { raise(&Handlers::close_on_download_changed, on); }
void AppState::toggle_logging() { raise(&Handlers::toggle_logging); }
void AppState::open_log_dir() { raise(&Handlers::open_log_dir); }

// The live log.
void AppState::log_pointer_pressed(int row, int col, bool shift)
{
    raise(&Handlers::log_pointer_pressed, row, col, shift);
}
void AppState::log_pointer_moved(int press_row, int press_col, int row, int col)
{
    raise(&Handlers::log_pointer_moved, press_row, press_col, row, col);
}
void AppState::log_viewport_changed(bool at_end, bool scrollable)
{
    raise(&Handlers::log_viewport_changed, at_end, scrollable);
}
// The a and b scroll events have separate slots, so each needs its own handler; raising one never
// runs the other's.
void AppState::log_scroll_event_a(bool moved_up, bool near_bottom, bool scrollable)
{
    raise(&Handlers::log_scroll_event_a, moved_up, near_bottom, scrollable);
}
void AppState::log_scroll_event_b(bool moved_up, bool near_bottom, bool scrollable)
{
    raise(&Handlers::log_scroll_event_b, moved_up, near_bottom, scrollable);
}
void AppState::copy_selection() { raise(&Handlers::copy_selection); }
void AppState::clear_log() { raise(&Handlers::clear_log); }
void AppState::resume_autoscroll() { raise(&Handlers::resume_autoscroll); }
void AppState::toggle_autoscroll() { raise(&Handlers::toggle_autoscroll); }
void AppState::tag_filter_toggled(int row) { raise(&Handlers::tag_filter_toggled, row); }

// The command row and the history.
void AppState::send_command() { raise(&Handlers::send_command); }
void AppState::command_too_long(int limit) { raise(&Handlers::command_too_long, limit); }
void AppState::send_ctrl_c() { raise(&Handlers::send_ctrl_c); }
void AppState::send_escape() { raise(&Handlers::send_escape); }
void AppState::history_navigate(bool up) { raise(&Handlers::history_navigate, up); }
void AppState::history_select(int row, bool control, bool shift)
{
    raise(&Handlers::history_select, row, control, shift);
}
void AppState::history_resend(int row) { raise(&Handlers::history_resend, row); }
void AppState::history_delete_clicked() { raise(&Handlers::history_delete_clicked); }
void AppState::history_clear_clicked() { raise(&Handlers::history_clear_clicked); }
void AppState::history_load() { raise(&Handlers::history_load); }
void AppState::history_save() { raise(&Handlers::history_save); }

// The auto-script page.
void AppState::browse_script() { raise(&Handlers::browse_script); }
void AppState::edit_script() { raise(&Handlers::edit_script); }
void AppState::execute_script() { raise(&Handlers::execute_script); }
void AppState::script_template() { raise(&Handlers::script_template); }
void AppState::open_script_format() { raise(&Handlers::open_script_format); }
void AppState::clear_auto_log() { raise(&Handlers::clear_auto_log); }

// The debug page: registers.
void AppState::register_type_selected(int index) { raise(&Handlers::register_type_selected, index); }
void AppState::register_value_edited(const QString& text) { raise(&Handlers::register_value_edited, text); }
void AppState::register_bit_clicked(int bit) { raise(&Handlers::register_bit_clicked, bit); }
void AppState::read_register() { raise(&Handlers::read_register); }
void AppState::write_register() { raise(&Handlers::write_register); }
void AppState::dump_registers() { raise(&Handlers::dump_registers); }

// The debug page: Wi-Fi debug.
void AppState::set_dig_margin() { raise(&Handlers::set_dig_margin); }
void AppState::set_edcca() { raise(&Handlers::set_edcca); }
void AppState::set_dbg_margin() { raise(&Handlers::set_dbg_margin); }
void AppState::set_power_save(bool enable) { raise(&Handlers::set_power_save, enable); }

// The eFuse page.
void AppState::efuse_read() { raise(&Handlers::efuse_read); }
void AppState::efuse_program() { raise(&Handlers::efuse_program); }
void AppState::efuse_browse_map() { raise(&Handlers::efuse_browse_map); }
void AppState::efuse_load_map() { raise(&Handlers::efuse_load_map); }
void AppState::efuse_save_map() { raise(&Handlers::efuse_save_map); }
void AppState::efuse_default() { raise(&Handlers::efuse_default); }
void AppState::efuse_clear() { raise(&Handlers::efuse_clear); }
// Edited and committed cell texts go to separate handlers; the same cell index and text are
// forwarded to each unchanged.
void AppState::efuse_cell_edited(int cell, const QString& text) { raise(&Handlers::efuse_cell_edited, cell, text); }
void AppState::efuse_cell_committed(int cell, const QString& text)
{
    raise(&Handlers::efuse_cell_committed, cell, text);
}

// The scope page, and the question that stops it when the window closes.
void AppState::start_scope() { raise(&Handlers::start_scope); }
void AppState::stop_scope() { raise(&Handlers::stop_scope); }
void AppState::reset_scope_average() { raise(&Handlers::reset_scope_average); }
void AppState::toggle_scope_csv() { raise(&Handlers::toggle_scope_csv); }
void AppState::abort_monitor() { raise(&Handlers::abort_monitor); }

namespace {

// Four member pointers per row let one row position reach that row's generated getter and setter
// pair for its pattern and its enabled flag.
struct ScopeRowAccess {
    QString (AppState::*pattern)() const;
    void (AppState::*set_pattern)(const QString&);
    bool (AppState::*enabled)() const;
    // Takes const bool& because the macro's setter takes const Type&, and a member pointer's type
    // must match it exactly.
    void (AppState::*set_enabled)(const bool&);
};

// Row 0 is Y1 through row 5 Y6; this order is the row numbering the settings file's scope lists
// follow.
const auto scope_rows = std::to_array<ScopeRowAccess>({
    {&AppState::scope_y1_pattern, &AppState::set_scope_y1_pattern, &AppState::scope_y1_enabled,
     &AppState::set_scope_y1_enabled},
    {&AppState::scope_y2_pattern, &AppState::set_scope_y2_pattern, &AppState::scope_y2_enabled,
     &AppState::set_scope_y2_enabled},
    {&AppState::scope_y3_pattern, &AppState::set_scope_y3_pattern, &AppState::scope_y3_enabled,
     &AppState::set_scope_y3_enabled},
    {&AppState::scope_y4_pattern, &AppState::set_scope_y4_pattern, &AppState::scope_y4_enabled,
     &AppState::set_scope_y4_enabled},
    {&AppState::scope_y5_pattern, &AppState::set_scope_y5_pattern, &AppState::scope_y5_enabled,
     &AppState::set_scope_y5_enabled},
    {&AppState::scope_y6_pattern, &AppState::set_scope_y6_pattern, &AppState::scope_y6_enabled,
     &AppState::set_scope_y6_enabled},
});
// One property pair a row: a row added to the scope needs its pair here.
static_assert(scope_rows.size() == AppState::scope_row_count);

// Null for any position outside 0 to scope_row_count - 1, e.g. -1 or 6; the accessors below turn
// that into an empty or false read and a skipped write.
const ScopeRowAccess* scope_row(int row)
{
    return row >= 0 && row < AppState::scope_row_count ? &scope_rows[static_cast<std::size_t>(row)] : nullptr;
}

} // namespace

QString AppState::scope_pattern(int row) const
{
    const ScopeRowAccess* r = scope_row(row);
    return r ? (this->*(r->pattern))() : QString();
}

bool AppState::scope_enabled(int row) const
{
    const ScopeRowAccess* r = scope_row(row);
    // Short-circuits, so a missing row gives false without calling anything.
    return r && (this->*(r->enabled))();
}

void AppState::set_scope_pattern(int row, const QString& pattern)
{
    if (const ScopeRowAccess* r = scope_row(row))
        (this->*(r->set_pattern))(pattern);
}

void AppState::set_scope_enabled(int row, bool enabled)
{
    if (const ScopeRowAccess* r = scope_row(row))
        (this->*(r->set_enabled))(enabled);
}

} // namespace kelvo
