#pragma once
// The one state object shared by the controller and the window. The window only binds to
// these properties and raises these callbacks; the controller writes the properties and
// answers the callbacks through the handlers it installs. Lives on the UI thread.
//
// Every property notifies through `<name>Changed` (Qt's own naming, so QML can say
// `onWindow_titleChanged`), and a write of an equal value notifies nothing: writers may set
// texts and flags on every poll tick without causing work in the window. A model property
// holds a model that the controller owns and changes in place; null means no model and reads
// as zero rows.

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

#include <functional>

#include "app/text/product_name.hpp"
#include "core/scope/scope_setup.hpp"
#include "core/serial/baud_rates.hpp"
#include "core/settings/settings_file.hpp"

namespace kelvo {

// One plain value property: Q_PROPERTY, getter, comparing setter, change signal and storage
// with its starting value. moc expands macros defined in the same header, so it still sees
// every property and signal.
#define KELVO_STATE_VALUE(Type, name, start)                                                                           \
    Q_PROPERTY(Type name READ name WRITE set_##name NOTIFY name##Changed)                                              \
public:                                                                                                                \
    Type name() const { return name##_; }                                                                              \
    void set_##name(const Type& value)                                                                                 \
    {                                                                                                                  \
        if (name##_ == value)                                                                                          \
            return;                                                                                                    \
        name##_ = value;                                                                                               \
        Q_EMIT name##Changed();                                                                                        \
    }                                                                                                                  \
    Q_SIGNAL void name##Changed();                                                                                     \
                                                                                                                       \
private:                                                                                                               \
    Type name##_ = start;

// One model property: equal means the same model object.
#define KELVO_STATE_MODEL(name)                                                                                        \
    Q_PROPERTY(QAbstractItemModel* name READ name WRITE set_##name NOTIFY name##Changed)                               \
public:                                                                                                                \
    QAbstractItemModel* name() const { return name##_.model.data(); }                                                  \
    void set_##name(QAbstractItemModel* model) { install_model(name##_, model, &AppState::name##Changed); }            \
    Q_SIGNAL void name##Changed();                                                                                     \
                                                                                                                       \
private:                                                                                                               \
    ModelCell name##_;

class AppState : public QObject {
    Q_OBJECT

    // A model property does not own its model. It still must not dangle: a model destroyed
    // while installed reads as no model from then on, and readers are told.
    struct ModelCell {
        QPointer<QAbstractItemModel> model;
        QMetaObject::Connection on_destroyed;
    };

    // Properties, grouped by the feature they serve; the meta-object lists them in this order.

    // The window: its title, frame and theme, what fills the main area (a LayoutMode), and
    // the counters that open the settings dialog and the close question.
    KELVO_STATE_VALUE(QString, window_title, kelvo::product_name())
    KELVO_STATE_VALUE(bool, window_cover_off, false)
    KELVO_STATE_VALUE(float, frame_margin, 0.0F)
    KELVO_STATE_VALUE(bool, day_theme, false)
    KELVO_STATE_VALUE(int, layout_mode, 0)
    KELVO_STATE_VALUE(int, settings_open_counter, 0)
    KELVO_STATE_VALUE(bool, dark_mode_row_visible, false)
    KELVO_STATE_VALUE(int, close_confirm_counter, 0)

    // The settings the settings file keeps: the log's row limit, the log file size and the
    // time stamps.
    KELVO_STATE_VALUE(int, row_count, default_log_row_limit)
    KELVO_STATE_VALUE(int, log_size, 0)
    KELVO_STATE_VALUE(bool, show_timestamps, true)

    // The board's chip, and the serial port: the ports listed, the port's settings and its state.
    KELVO_STATE_MODEL(chip_list)
    KELVO_STATE_VALUE(int, chip_index, 0)
    KELVO_STATE_MODEL(port_list)
    KELVO_STATE_MODEL(port_labels)
    KELVO_STATE_VALUE(int, port_index, 0)
    KELVO_STATE_MODEL(baud_list)
    KELVO_STATE_VALUE(QString, baud_text, QString::fromLatin1(default_baud_text))
    KELVO_STATE_VALUE(int, baud_index, default_baud_index)
    KELVO_STATE_MODEL(data_bits_list)
    KELVO_STATE_VALUE(int, data_bits_index, 3)
    KELVO_STATE_MODEL(parity_list)
    KELVO_STATE_VALUE(int, parity_index, 0)
    KELVO_STATE_MODEL(stop_bits_list)
    KELVO_STATE_VALUE(int, stop_bits_index, 0)
    KELVO_STATE_MODEL(encoding_list)
    KELVO_STATE_VALUE(int, encoding_index, 0)
    KELVO_STATE_VALUE(bool, connected, false)
    KELVO_STATE_VALUE(bool, port_lost, false)
    KELVO_STATE_VALUE(bool, close_on_download, false)

    // The live log (its rows, the core filter, auto-scroll and the selection), logging to
    // files, and the status line.
    KELVO_STATE_MODEL(log_rows)
    KELVO_STATE_MODEL(tag_filter_rows)
    KELVO_STATE_VALUE(bool, autoscroll, true)
    KELVO_STATE_VALUE(QString, autoscroll_text, QStringLiteral("Auto-scroll: ON"))
    KELVO_STATE_VALUE(int, sel_start_row, -1)
    KELVO_STATE_VALUE(int, sel_start_col, 0)
    KELVO_STATE_VALUE(int, sel_end_row, -1)
    KELVO_STATE_VALUE(int, sel_end_col, 0)
    KELVO_STATE_VALUE(bool, logging, false)
    KELVO_STATE_VALUE(QString, status_text, {})
    KELVO_STATE_VALUE(int, line_count, 0)

    // The command row and the history of sent commands.
    KELVO_STATE_VALUE(QString, command_text, {})
    KELVO_STATE_MODEL(history_rows)
    KELVO_STATE_MODEL(history_selection)

    // The auto-script page.
    KELVO_STATE_VALUE(QString, script_path, QStringLiteral("example_script.txt"))
    KELVO_STATE_VALUE(QString, auto_interval_text, QStringLiteral("1000"))
    KELVO_STATE_VALUE(bool, auto_running, false)
    KELVO_STATE_MODEL(auto_log)

    // The debug page: the register form and its bits.
    KELVO_STATE_MODEL(reg_type_list)
    KELVO_STATE_VALUE(int, reg_type_index, 0)
    KELVO_STATE_VALUE(QString, reg_address_text, QStringLiteral("00000000"))
    KELVO_STATE_VALUE(QString, reg_address_label, QStringLiteral("Address:"))
    KELVO_STATE_VALUE(QString, reg_value_text, {})
    KELVO_STATE_VALUE(bool, reg_value_invalid, false)
    KELVO_STATE_MODEL(reg_bits)
    KELVO_STATE_VALUE(bool, reg_reading, false)

    // The debug page: the Wi-Fi debug controls and the false-alarm monitor.
    KELVO_STATE_VALUE(QString, dig_margin_text, {})
    KELVO_STATE_MODEL(edcca_list)
    KELVO_STATE_VALUE(int, edcca_index, 0)
    KELVO_STATE_VALUE(QString, dbg_margin_text, {})
    KELVO_STATE_VALUE(QString, fa_interval_text, QStringLiteral("5"))
    KELVO_STATE_VALUE(bool, dbg_running, false)
    KELVO_STATE_VALUE(QString, cck_fa_text, {})
    KELVO_STATE_VALUE(QString, ofdm_fa_text, {})

    // The eFuse page and its map.
    KELVO_STATE_VALUE(bool, efuse_enabled, true)
    KELVO_STATE_VALUE(bool, efuse_available, false)
    KELVO_STATE_VALUE(bool, efuse_busy, false)
    KELVO_STATE_MODEL(efuse_rows)
    KELVO_STATE_MODEL(efuse_row_labels)
    KELVO_STATE_VALUE(int, efuse_grid_counter, 0)
    KELVO_STATE_VALUE(QString, efuse_map_path, QStringLiteral("Efuse.map"))
    KELVO_STATE_VALUE(float, efuse_progress, 0.0F)
    KELVO_STATE_VALUE(bool, efuse_programming, false)
    KELVO_STATE_VALUE(QString, efuse_status_text, {})

    // The scope page.
    KELVO_STATE_VALUE(bool, scope_running, false)
    KELVO_STATE_VALUE(bool, scope_csv_logging, false)
    KELVO_STATE_MODEL(scope_series)
    KELVO_STATE_MODEL(scope_time_labels)
    KELVO_STATE_VALUE(QString, scope_x_text, {})
    KELVO_STATE_VALUE(QString, scope_window_text, QStringLiteral("100"))
    KELVO_STATE_VALUE(bool, scope_y1_enabled, true)
    KELVO_STATE_VALUE(QString, scope_y1_pattern, {})
    KELVO_STATE_VALUE(bool, scope_y2_enabled, true)
    KELVO_STATE_VALUE(QString, scope_y2_pattern, {})
    KELVO_STATE_VALUE(bool, scope_y3_enabled, true)
    KELVO_STATE_VALUE(QString, scope_y3_pattern, {})
    KELVO_STATE_VALUE(bool, scope_y4_enabled, true)
    KELVO_STATE_VALUE(QString, scope_y4_pattern, {})
    KELVO_STATE_VALUE(bool, scope_y5_enabled, false)
    KELVO_STATE_VALUE(QString, scope_y5_pattern, {})
    KELVO_STATE_VALUE(bool, scope_y6_enabled, false)
    KELVO_STATE_VALUE(QString, scope_y6_pattern, {})

    // Kept up to date by the poll loop and the page selection, though the window shows
    // neither: the connection label ("Serial: {port},{baud}") and the page choice.
    KELVO_STATE_VALUE(QString, connection_text, QStringLiteral("Serial Unconnected"))
    KELVO_STATE_VALUE(int, layout_mode_b, 0)
    // Written by the window: how many pixel columns a scope plot screen has, which the
    // controller thins each curve to; 0 until a window says.
    KELVO_STATE_VALUE(int, scope_plot_columns, 0)
    // The history rows and the history synchronisation know `history_selection` by this
    // name: one cell, two names, so neither side reads a missing property as "no model".
    Q_PROPERTY(QAbstractItemModel* history_selected READ history_selection WRITE set_history_selection NOTIFY
                   history_selectionChanged)
    // The product's name, which the header shows; the window title starts with it.
    Q_PROPERTY(QString product_name READ product_name CONSTANT)

public:
    QString product_name() const { return kelvo::product_name(); }

    using Action = std::function<void()>;
    using BoolAction = std::function<void(bool)>;
    using IntAction = std::function<void(int)>;
    using TextAction = std::function<void(const QString&)>;

    // The controller's answers to the window's callbacks, one per callback and named like
    // it. Assigning one replaces (and releases) the previous handler; an empty one makes the
    // callback do nothing.
    struct Handlers {
        // The window: its title bar and the settings dialog.
        Action close_clicked;
        Action title_bar_drag;
        Action minimize_clicked;
        Action maximize_clicked;
        // Returns "" when the values were accepted, else the text the dialog shows.
        std::function<QString(const QString& row_count_text, const QString& log_size_text, bool time_stamps, bool day)>
            settings_accepted;

        // The chip and the serial port, and logging to files.
        IntAction chip_selected;
        Action refresh_ports;
        Action port_open_clicked;
        Action port_close_clicked;
        IntAction encoding_selected;
        BoolAction close_on_download_changed;
        Action toggle_logging;
        Action open_log_dir;

        // The live log.
        std::function<void(int row, int col, bool shift)> log_pointer_pressed;
        std::function<void(int press_row, int press_col, int row, int col)> log_pointer_moved;
        std::function<void(bool at_end, bool scrollable)> log_viewport_changed;
        std::function<void(bool moved_up, bool near_bottom, bool scrollable)> log_scroll_event_a;
        std::function<void(bool moved_up, bool near_bottom, bool scrollable)> log_scroll_event_b;
        Action copy_selection;
        Action clear_log;
        Action resume_autoscroll;
        Action toggle_autoscroll;
        IntAction tag_filter_toggled;

        // The command row and the history.
        Action send_command;
        // An edit of CMD (a paste, most often) would have made it longer than `limit`
        // characters; the field did not take it.
        IntAction command_too_long;
        Action send_ctrl_c;
        Action send_escape;
        BoolAction history_navigate;
        std::function<void(int row, bool control, bool shift)> history_select;
        IntAction history_resend;
        Action history_delete_clicked;
        Action history_clear_clicked;
        Action history_load;
        Action history_save;

        // The auto-script page.
        Action browse_script;
        Action edit_script;
        Action execute_script;
        Action script_template;
        Action open_script_format;
        Action clear_auto_log;

        // The debug page: registers.
        IntAction register_type_selected;
        TextAction register_value_edited;
        IntAction register_bit_clicked;
        Action read_register;
        Action write_register;
        Action dump_registers;

        // The debug page: Wi-Fi debug.
        Action set_dig_margin;
        Action set_edcca;
        Action set_dbg_margin;
        BoolAction set_power_save;

        // The eFuse page.
        Action efuse_read;
        Action efuse_program;
        Action efuse_browse_map;
        Action efuse_load_map;
        Action efuse_save_map;
        Action efuse_default;
        Action efuse_clear;
        std::function<void(int cell, const QString& text)> efuse_cell_edited;
        std::function<void(int cell, const QString& text)> efuse_cell_committed;

        // The scope page, and the question that stops it when the window closes.
        Action start_scope;
        Action stop_scope;
        Action reset_scope_average;
        Action toggle_scope_csv;
        Action abort_monitor;
    };

    explicit AppState(QObject* parent = nullptr);

    Handlers& handlers() { return handlers_; }

    // Makes `instance` the QML singleton `AppState` of module "Kelvo" (`import Kelvo`). Call
    // before an engine first uses the singleton; a later call hands the new instance to
    // engines created afterwards (an engine keeps the instance it got first). The instance
    // stays owned by the caller.
    static void set_qml_instance(AppState* instance);

    // The scope pattern rows by position from 0 (Y1, Y2, ...); a position outside reads as an
    // empty, disabled row and is not written.
    static constexpr int scope_row_count = static_cast<int>(kelvo::scope_row_count);
    QString scope_pattern(int row) const;
    bool scope_enabled(int row) const;
    void set_scope_pattern(int row, const QString& pattern);
    void set_scope_enabled(int row, bool enabled);

    // Callbacks, raised by the window. Each runs the installed handler synchronously; with no
    // handler, or from inside that same handler, it does nothing and returns the empty value.
    // Grouped by feature, like the handlers; the meta-object lists them in this order.

    // The window: its title bar and the settings dialog.
    Q_INVOKABLE void close_clicked();
    Q_INVOKABLE void title_bar_drag();
    Q_INVOKABLE void minimize_clicked();
    Q_INVOKABLE void maximize_clicked();
    Q_INVOKABLE QString settings_accepted(const QString& row_count_text, const QString& log_size_text, bool time_stamps,
                                          bool day);

    // The chip and the serial port, and logging to files.
    Q_INVOKABLE void chip_selected(int display_index);
    Q_INVOKABLE void refresh_ports();
    Q_INVOKABLE void port_open_clicked();
    Q_INVOKABLE void port_close_clicked();
    Q_INVOKABLE void encoding_selected(int index);
    Q_INVOKABLE void close_on_download_changed(bool on);
    Q_INVOKABLE void toggle_logging();
    Q_INVOKABLE void open_log_dir();

    // The live log.
    Q_INVOKABLE void log_pointer_pressed(int row, int col, bool shift);
    Q_INVOKABLE void log_pointer_moved(int press_row, int press_col, int row, int col);
    Q_INVOKABLE void log_viewport_changed(bool at_end, bool scrollable);
    Q_INVOKABLE void log_scroll_event_a(bool moved_up, bool near_bottom, bool scrollable);
    Q_INVOKABLE void log_scroll_event_b(bool moved_up, bool near_bottom, bool scrollable);
    Q_INVOKABLE void copy_selection();
    Q_INVOKABLE void clear_log();
    Q_INVOKABLE void resume_autoscroll();
    Q_INVOKABLE void toggle_autoscroll();
    Q_INVOKABLE void tag_filter_toggled(int row);

    // The command row and the history.
    Q_INVOKABLE void send_command();
    Q_INVOKABLE void command_too_long(int limit);
    Q_INVOKABLE void send_ctrl_c();
    Q_INVOKABLE void send_escape();
    Q_INVOKABLE void history_navigate(bool up);
    Q_INVOKABLE void history_select(int row, bool control, bool shift);
    Q_INVOKABLE void history_resend(int row);
    Q_INVOKABLE void history_delete_clicked();
    Q_INVOKABLE void history_clear_clicked();
    Q_INVOKABLE void history_load();
    Q_INVOKABLE void history_save();

    // The auto-script page.
    Q_INVOKABLE void browse_script();
    Q_INVOKABLE void edit_script();
    Q_INVOKABLE void execute_script();
    Q_INVOKABLE void script_template();
    Q_INVOKABLE void open_script_format();
    Q_INVOKABLE void clear_auto_log();

    // The debug page: registers.
    Q_INVOKABLE void register_type_selected(int index);
    Q_INVOKABLE void register_value_edited(const QString& text);
    Q_INVOKABLE void register_bit_clicked(int bit);
    Q_INVOKABLE void read_register();
    Q_INVOKABLE void write_register();
    Q_INVOKABLE void dump_registers();

    // The debug page: Wi-Fi debug.
    Q_INVOKABLE void set_dig_margin();
    Q_INVOKABLE void set_edcca();
    Q_INVOKABLE void set_dbg_margin();
    Q_INVOKABLE void set_power_save(bool enable);

    // The eFuse page.
    Q_INVOKABLE void efuse_read();
    Q_INVOKABLE void efuse_program();
    Q_INVOKABLE void efuse_browse_map();
    Q_INVOKABLE void efuse_load_map();
    Q_INVOKABLE void efuse_save_map();
    Q_INVOKABLE void efuse_default();
    Q_INVOKABLE void efuse_clear();
    Q_INVOKABLE void efuse_cell_edited(int cell, const QString& text);
    Q_INVOKABLE void efuse_cell_committed(int cell, const QString& text);

    // The scope page, and the question that stops it when the window closes.
    Q_INVOKABLE void start_scope();
    Q_INVOKABLE void stop_scope();
    Q_INVOKABLE void reset_scope_average();
    Q_INVOKABLE void toggle_scope_csv();
    Q_INVOKABLE void abort_monitor();

private:
    void install_model(ModelCell& cell, QAbstractItemModel* model, void (AppState::*changed)());

    // Runs the handler in `slot` with it taken out of the slot, so that raising the same
    // callback from inside the handler finds no handler and does nothing.
    template <typename Fn, typename... Args>
    typename Fn::result_type raise(Fn Handlers::*slot, Args&&... args);

    Handlers handlers_;
};

#undef KELVO_STATE_VALUE
#undef KELVO_STATE_MODEL

// The QML face of AppState: the engine asks `create` for the singleton instead of building
// one of its own (a default-constructible type would otherwise be constructed by the engine).
struct AppStateForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_SINGLETON
public:
    // The instance given to AppState::set_qml_instance, or none.
    static AppState* create(QQmlEngine*, QJSEngine*);
};

} // namespace kelvo
