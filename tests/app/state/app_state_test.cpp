/*
 * Checks AppState's meta-object surface against two hand-kept tables: one of properties with their
 * types and starting values, one of invokable callbacks with their signatures. The property tests
 * walk the table through QMetaProperty, checking each property's type, notify signal and starting
 * value, then that writing an equal value emits nothing while a different value emits once. The
 * callback tests raise each method through QMetaMethod::invoke, the way QML does, first with no
 * handlers installed and then with a recorder in every Handlers slot, comparing the recorded name
 * and arguments. The last tests cover a handler that raises or replaces its own callback while it
 * runs.
 */
#include "app/state/app_state.hpp"
#include "app/state/bool_list_model.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QStringListModel>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace kelvo {
namespace {

// The value kinds the property table distinguishes; meta_type turns each one into the QMetaType
// the property must report.
enum class Kind { Bool, Int, Float, Text, Model };

QMetaType meta_type(Kind kind)
{
    switch (kind) {
    case Kind::Bool: return QMetaType::fromType<bool>();
    case Kind::Int: return QMetaType::fromType<int>();
    case Kind::Float: return QMetaType::fromType<float>();
    case Kind::Text: return QMetaType::fromType<QString>();
    case Kind::Model: return QMetaType::fromType<QAbstractItemModel*>();
    }
    // Reached only for a value outside the enum; it gives an invalid QMetaType, which no property
    // matches.
    return {};
}

// One expected property: its name, its kind and the value a freshly built AppState must read back.
struct PropertyRow {
    const char* name;
    Kind kind;
    QVariant start; // unused for models, which all start without one
};

// The state as the window and the controller expect to find it right after construction:
// every property with its type and starting value, grouped by feature as the header declares
// them.
const std::vector<PropertyRow>& property_table()
{
    // Built once on first use and shared by every test. Starting values are compared as QVariants,
    // so their C++ type matters too: 0.0F must match a float property and 24 an int one.
    static const std::vector<PropertyRow> rows{
        // The window: its title, frame and theme, what fills the main area (a LayoutMode), and
        // the counters that open the settings dialog and the close question.
        {"window_title", Kind::Text, QStringLiteral("Ovela Kelvo Tool")},
        {"window_cover_off", Kind::Bool, false},
        {"frame_margin", Kind::Float, 0.0F},
        {"day_theme", Kind::Bool, false},
        {"layout_mode", Kind::Int, 0},
        {"settings_open_counter", Kind::Int, 0},
        {"dark_mode_row_visible", Kind::Bool, false},
        {"close_confirm_counter", Kind::Int, 0},

        // The settings the settings file keeps: the log's row limit, the log file size and the
        // time stamps.
        {"row_count", Kind::Int, 1100},
        {"log_size", Kind::Int, 0},
        {"show_timestamps", Kind::Bool, true},

        // The board's chip, and the serial port: the ports listed, the port's settings and its
        // state.
        {"chip_list", Kind::Model, {}},
        {"chip_index", Kind::Int, 0},
        {"port_list", Kind::Model, {}},
        {"port_labels", Kind::Model, {}},
        {"port_index", Kind::Int, 0},
        {"baud_list", Kind::Model, {}},
        {"baud_text", Kind::Text, QStringLiteral("1500000")},
        {"baud_index", Kind::Int, 24},
        {"data_bits_list", Kind::Model, {}},
        {"data_bits_index", Kind::Int, 3},
        {"parity_list", Kind::Model, {}},
        {"parity_index", Kind::Int, 0},
        {"stop_bits_list", Kind::Model, {}},
        {"stop_bits_index", Kind::Int, 0},
        {"encoding_list", Kind::Model, {}},
        {"encoding_index", Kind::Int, 0},
        {"connected", Kind::Bool, false},
        {"port_lost", Kind::Bool, false},
        {"close_on_download", Kind::Bool, false},

        // The live log (its rows, the core filter, auto-scroll and the selection), logging to
        // files, and the status line.
        {"log_rows", Kind::Model, {}},
        {"tag_filter_rows", Kind::Model, {}},
        {"autoscroll", Kind::Bool, true},
        {"autoscroll_text", Kind::Text, QStringLiteral("Auto-scroll: ON")},
        {"sel_start_row", Kind::Int, -1},
        {"sel_start_col", Kind::Int, 0},
        {"sel_end_row", Kind::Int, -1},
        {"sel_end_col", Kind::Int, 0},
        {"logging", Kind::Bool, false},
        {"status_text", Kind::Text, QString()},
        {"line_count", Kind::Int, 0},

        // The command row and the history of sent commands.
        {"command_text", Kind::Text, QString()},
        {"history_rows", Kind::Model, {}},
        {"history_selection", Kind::Model, {}},

        // The auto-script page.
        {"script_path", Kind::Text, QStringLiteral("example_script.txt")},
        {"auto_interval_text", Kind::Text, QStringLiteral("1000")},
        {"auto_running", Kind::Bool, false},
        {"auto_log", Kind::Model, {}},

        // The debug page: the register form and its bits.
        {"reg_type_list", Kind::Model, {}},
        {"reg_type_index", Kind::Int, 0},
        {"reg_address_text", Kind::Text, QStringLiteral("00000000")},
        {"reg_address_label", Kind::Text, QStringLiteral("Address:")},
        {"reg_value_text", Kind::Text, QString()},
        {"reg_value_invalid", Kind::Bool, false},
        {"reg_bits", Kind::Model, {}},
        {"reg_reading", Kind::Bool, false},

        // The debug page: the Wi-Fi debug controls and the false-alarm monitor.
        {"dig_margin_text", Kind::Text, QString()},
        {"edcca_list", Kind::Model, {}},
        {"edcca_index", Kind::Int, 0},
        {"dbg_margin_text", Kind::Text, QString()},
        {"fa_interval_text", Kind::Text, QStringLiteral("5")},
        {"dbg_running", Kind::Bool, false},
        {"cck_fa_text", Kind::Text, QString()},
        {"ofdm_fa_text", Kind::Text, QString()},

        // The eFuse page and its map.
        {"efuse_enabled", Kind::Bool, true},
        {"efuse_available", Kind::Bool, false},
        {"efuse_busy", Kind::Bool, false},
        {"efuse_rows", Kind::Model, {}},
        {"efuse_row_labels", Kind::Model, {}},
        {"efuse_grid_counter", Kind::Int, 0},
        {"efuse_map_path", Kind::Text, QStringLiteral("Efuse.map")},
        {"efuse_progress", Kind::Float, 0.0F},
        {"efuse_programming", Kind::Bool, false},
        {"efuse_status_text", Kind::Text, QString()},

        // The scope page.
        {"scope_running", Kind::Bool, false},
        {"scope_csv_logging", Kind::Bool, false},
        {"scope_series", Kind::Model, {}},
        {"scope_time_labels", Kind::Model, {}},
        {"scope_x_text", Kind::Text, QString()},
        {"scope_window_text", Kind::Text, QStringLiteral("100")},
        {"scope_y1_enabled", Kind::Bool, true},
        {"scope_y1_pattern", Kind::Text, QString()},
        {"scope_y2_enabled", Kind::Bool, true},
        {"scope_y2_pattern", Kind::Text, QString()},
        {"scope_y3_enabled", Kind::Bool, true},
        {"scope_y3_pattern", Kind::Text, QString()},
        {"scope_y4_enabled", Kind::Bool, true},
        {"scope_y4_pattern", Kind::Text, QString()},
        {"scope_y5_enabled", Kind::Bool, false},
        {"scope_y5_pattern", Kind::Text, QString()},
        {"scope_y6_enabled", Kind::Bool, false},
        {"scope_y6_pattern", Kind::Text, QString()},

        // Written by the controller and the page selection, shown nowhere.
        {"connection_text", Kind::Text, QStringLiteral("Serial Unconnected")},
        {"layout_mode_b", Kind::Int, 0},
        // Written by the window for the controller.
        {"scope_plot_columns", Kind::Int, 0},
    };
    return rows;
}

// The state's own property called `name`; an invalid one when it has none.
QMetaProperty own_property(const char* name)
{
    const QMetaObject& meta = AppState::staticMetaObject;
    const int index = meta.indexOfProperty(name);
    // indexOfProperty also finds inherited properties such as QObject's objectName, and it gives
    // -1 for an unknown name; both fall below propertyOffset, so only AppState's own properties
    // are returned.
    return index >= meta.propertyOffset() ? meta.property(index) : QMetaProperty();
}

TEST(AppStateProperties, RecordHasEveryPropertyWithItsTypeAndStartingValue)
{
    // The +2 in the count below stands for the alias history_selected and for product_name, which
    // the table leaves out because their checks differ.
    const auto& rows = property_table();
    const QMetaObject& meta = AppState::staticMetaObject;
    // The table, then the second name of `history_selection` and the product's name (both
    // checked below).
    ASSERT_EQ(meta.propertyCount() - meta.propertyOffset(), static_cast<int>(rows.size()) + 2);

    // Each check looks its property up by the row's name, so the table's order need not match the
    // meta-object's.
    AppState state;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PropertyRow& row = rows[i];
        SCOPED_TRACE(row.name);
        const QMetaProperty property = own_property(row.name);
        // ASSERT returns from the whole test here, since the remaining checks would read an
        // invalid property.
        ASSERT_TRUE(property.isValid());
        EXPECT_EQ(property.metaType(), meta_type(row.kind));
        EXPECT_TRUE(property.isReadable());
        EXPECT_TRUE(property.isWritable());
        ASSERT_TRUE(property.hasNotifySignal());
        // notifySignal().name() holds only the signal's name without parameters, so row_count must
        // notify through row_countChanged.
        EXPECT_EQ(property.notifySignal().name(), QByteArray(row.name) + "Changed");

        const QVariant value = state.property(row.name);
        // Model properties are compared as pointers; every one starts with none installed.
        if (row.kind == Kind::Model)
            EXPECT_EQ(value.value<QAbstractItemModel*>(), nullptr);
        else
            EXPECT_EQ(value, row.start) << value.toString().toStdString();
    }
}

// A value different from the starting one, of the property's own type.
QVariant other_value(const PropertyRow& row, QAbstractItemModel* model)
{
    // Each case differs from every start in the table. Ints move by 7 (baud_index 24 becomes 31,
    // sel_start_row -1 becomes 6), texts gain an x (empty becomes x, 1000 becomes 1000x), both
    // float starts are 0.0 so 0.25 differs, and the model replaces the null start.
    switch (row.kind) {
    case Kind::Bool: return !row.start.toBool();
    case Kind::Int: return row.start.toInt() + 7;
    case Kind::Float: return 0.25F;
    case Kind::Text: return row.start.toString() + QStringLiteral("x");
    case Kind::Model: return QVariant::fromValue(model);
    }
    return {};
}

// Writers set texts and flags on every poll tick, so only a real change may notify.
TEST(AppStateProperties, OnlyAChangedValueNotifies)
{
    AppState state;
    // This one list model serves as the new value for every model row.
    QStringListModel model;
    for (std::size_t i = 0; i < property_table().size(); ++i) {
        const PropertyRow& row = property_table()[i];
        SCOPED_TRACE(row.name);
        const QMetaProperty property = own_property(row.name);
        // Built from the property's own notify signal, so each row's spy counts only that
        // property's changes.
        QSignalSpy spy(&state, property.notifySignal());
        // The current value is read back instead of row.start, which is an empty QVariant for
        // model rows and could not be written as the same value.
        const QVariant start = property.read(&state);
        const QVariant other = other_value(row, &model);

        // Writing the same value must succeed yet stay silent.
        ASSERT_TRUE(property.write(&state, start));
        EXPECT_EQ(spy.count(), 0);
        ASSERT_TRUE(property.write(&state, other));
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(property.read(&state), other);
        // A repeated write of the new value must not notify a second time.
        ASSERT_TRUE(property.write(&state, other));
        EXPECT_EQ(spy.count(), 1);
    }
}

TEST(AppStateProperties, TypedSettersFollowTheSameRule)
{
    // The same rule holds through the typed C++ setters instead of QMetaProperty: the counter goes
    // 0, 1, 2 with two signals, and the second 0.5 write adds none.
    AppState state;
    QSignalSpy counter(&state, &AppState::settings_open_counterChanged);
    state.set_settings_open_counter(state.settings_open_counter());
    EXPECT_EQ(counter.count(), 0);
    state.set_settings_open_counter(state.settings_open_counter() + 1);
    state.set_settings_open_counter(state.settings_open_counter() + 1);
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(state.settings_open_counter(), 2);

    QSignalSpy progress(&state, &AppState::efuse_progressChanged);
    state.set_efuse_progress(0.5F);
    state.set_efuse_progress(0.5F);
    EXPECT_EQ(progress.count(), 1);
    // 0.5 is exact in float, so a direct comparison holds.
    EXPECT_EQ(state.efuse_progress(), 0.5F);
}

TEST(AppStateProperties, AnEqualContentModelIsStillANewModel)
{
    // Models compare by pointer, not content: two lists both holding "a" emit twice (the first
    // install, then the switch), the repeated first install emits nothing, and clearing to nullptr
    // is a third change.
    AppState state;
    QStringListModel first(QStringList{"a"});
    QStringListModel second(QStringList{"a"});
    QSignalSpy spy(&state, &AppState::chip_listChanged);
    state.set_chip_list(&first);
    state.set_chip_list(&first);
    state.set_chip_list(&second);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(state.chip_list(), &second);
    state.set_chip_list(nullptr);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(state.chip_list(), nullptr);
}

TEST(AppStateProperties, ADestroyedModelReadsAsNoModel)
{
    AppState state;
    auto installed = std::make_unique<QStringListModel>();
    auto replaced = std::make_unique<QStringListModel>();
    state.set_port_labels(replaced.get());
    state.set_port_labels(installed.get());
    // The spy starts after both installs, so it counts only what the destructions cause.
    QSignalSpy spy(&state, &AppState::port_labelsChanged);

    replaced.reset(); // no longer installed: nothing to tell
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(state.port_labels(), installed.get());

    // Destroying the installed model clears the property to nullptr and notifies once, so readers
    // see no model afterwards.
    installed.reset();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(state.port_labels(), nullptr);
}

TEST(AppStateProperties, HistorySelectedIsASecondNameOfHistorySelection)
{
    AppState state;
    BoolListModel first;
    BoolListModel second;
    QSignalSpy spy(&state, &AppState::history_selectionChanged);
    // setProperty returns true only for a declared property, so history_selected must exist and
    // write into history_selection.
    ASSERT_TRUE(state.setProperty("history_selected", QVariant::fromValue<QAbstractItemModel*>(&first)));
    EXPECT_EQ(state.history_selection(), &first);
    state.set_history_selection(&second);
    EXPECT_EQ(state.property("history_selected").value<QAbstractItemModel*>(), &second);
    // Both writes, one under each name, emit the single history_selectionChanged signal.
    EXPECT_EQ(spy.count(), 2);
}

// The header shows the product's name, the same text the window title starts with; nothing
// writes it.
TEST(AppStateProperties, ProductNameIsAConstant)
{
    const QMetaProperty property = own_property("product_name");
    ASSERT_TRUE(property.isValid());
    EXPECT_TRUE(property.isConstant());
    EXPECT_FALSE(property.isWritable());
    AppState state;
    // The constant and a fresh window title hold the same text.
    EXPECT_EQ(property.read(&state), QStringLiteral("Ovela Kelvo Tool"));
    EXPECT_EQ(state.window_title(), QStringLiteral("Ovela Kelvo Tool"));
}

// One expected invokable: its name, its return type and its parameter types in order.
struct CallbackRow {
    const char* name;
    QMetaType::Type result;
    std::vector<QMetaType::Type> arguments;
};

// Short names keep the callback table's rows on one line; Bool is also what round_count counts.
constexpr auto Void = QMetaType::Void;
constexpr auto Bool = QMetaType::Bool;
constexpr auto Int = QMetaType::Int;
constexpr auto Text = QMetaType::QString;

// The callbacks with their signatures, grouped by feature in the order the header declares
// them, which is the order the meta-object lists them in.
const std::vector<CallbackRow>& callback_table()
{
    // Built once, like the property table. The row count must equal AppState's invokable count, so
    // an invokable added to AppState without a row here fails the tests.
    static const std::vector<CallbackRow> rows{
        // The window: its title bar and the settings dialog.
        {"close_clicked", Void, {}},
        {"title_bar_drag", Void, {}},
        {"minimize_clicked", Void, {}},
        {"maximize_clicked", Void, {}},
        {"settings_accepted", Text, {Text, Text, Bool, Bool}},

        // The chip and the serial port, and logging to files.
        {"chip_selected", Void, {Int}},
        {"refresh_ports", Void, {}},
        {"port_open_clicked", Void, {}},
        {"port_close_clicked", Void, {}},
        {"encoding_selected", Void, {Int}},
        {"close_on_download_changed", Void, {Bool}},
        {"toggle_logging", Void, {}},
        {"open_log_dir", Void, {}},

        // The live log.
        {"log_pointer_pressed", Void, {Int, Int, Bool}},
        {"log_pointer_moved", Void, {Int, Int, Int, Int}},
        {"log_viewport_changed", Void, {Bool, Bool}},
        {"log_scroll_event_a", Void, {Bool, Bool, Bool}},
        {"log_scroll_event_b", Void, {Bool, Bool, Bool}},
        {"copy_selection", Void, {}},
        {"clear_log", Void, {}},
        {"resume_autoscroll", Void, {}},
        {"toggle_autoscroll", Void, {}},
        {"tag_filter_toggled", Void, {Int}},

        // The command row and the history.
        {"send_command", Void, {}},
        {"command_too_long", Void, {Int}},
        {"send_ctrl_c", Void, {}},
        {"send_escape", Void, {}},
        {"history_navigate", Void, {Bool}},
        {"history_select", Void, {Int, Bool, Bool}},
        {"history_resend", Void, {Int}},
        {"history_delete_clicked", Void, {}},
        {"history_clear_clicked", Void, {}},
        {"history_load", Void, {}},
        {"history_save", Void, {}},

        // The auto-script page.
        {"browse_script", Void, {}},
        {"edit_script", Void, {}},
        {"execute_script", Void, {}},
        {"script_template", Void, {}},
        {"open_script_format", Void, {}},
        {"clear_auto_log", Void, {}},

        // The debug page: registers.
        {"register_type_selected", Void, {Int}},
        {"register_value_edited", Void, {Text}},
        {"register_bit_clicked", Void, {Int}},
        {"read_register", Void, {}},
        {"write_register", Void, {}},
        {"dump_registers", Void, {}},

        // The debug page: Wi-Fi debug.
        {"set_dig_margin", Void, {}},
        {"set_edcca", Void, {}},
        {"set_dbg_margin", Void, {}},
        {"set_power_save", Void, {Bool}},

        // The eFuse page.
        {"efuse_read", Void, {}},
        {"efuse_program", Void, {}},
        {"efuse_browse_map", Void, {}},
        {"efuse_load_map", Void, {}},
        {"efuse_save_map", Void, {}},
        {"efuse_default", Void, {}},
        {"efuse_clear", Void, {}},
        {"efuse_cell_edited", Void, {Int, Text}},
        {"efuse_cell_committed", Void, {Int, Text}},

        // The scope page, and the question that stops it when the window closes.
        {"start_scope", Void, {}},
        {"stop_scope", Void, {}},
        {"reset_scope_average", Void, {}},
        {"toggle_scope_csv", Void, {}},
        {"abort_monitor", Void, {}},
    };
    return rows;
}

std::vector<QMetaMethod> invokable_methods()
{
    std::vector<QMetaMethod> methods;
    const QMetaObject& meta = AppState::staticMetaObject;
    // Starting at methodOffset skips QObject's own methods, and the Method filter drops signals
    // and slots, leaving the Q_INVOKABLE callbacks in meta-object order.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Method)
            methods.push_back(meta.method(i));
    return methods;
}

// The state's invokable method called `name`; an invalid one when it has none.
QMetaMethod callback_method(const char* name)
{
    // A linear search by name; an unknown name gives an invalid QMetaMethod.
    for (const QMetaMethod& method : invokable_methods())
        if (method.name() == QByteArray(name))
            return method;
    return {};
}

TEST(AppStateCallbacks, EveryCallbackIsInvokableWithItsSignature)
{
    const auto& rows = callback_table();
    const auto methods = invokable_methods();
    // Equal counts mean an invokable missing from the table shows up here even when every row is
    // found.
    ASSERT_EQ(methods.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const QMetaMethod method = callback_method(rows[i].name);
        ASSERT_TRUE(method.isValid());
        EXPECT_EQ(method.access(), QMetaMethod::Public);
        // returnType and parameterType give QMetaType ids, which are compared with the table's
        // QMetaType::Type values.
        EXPECT_EQ(method.returnType(), rows[i].result);
        ASSERT_EQ(method.parameterCount(), static_cast<int>(rows[i].arguments.size()));
        for (int j = 0; j < method.parameterCount(); ++j)
            EXPECT_EQ(method.parameterType(j), rows[i].arguments[static_cast<std::size_t>(j)]) << "argument " << j;
    }
}

// Distinct arguments for one raise: ints and texts differ by position, and in round r only
// the r-th bool is true, so over all rounds any two swapped arguments show.
QVariantList arguments_for(const CallbackRow& row, int round)
{
    // For settings_accepted in round 1 this gives text 1/0, text 1/1, false, true; for
    // log_pointer_moved in round 0 it gives 11, 12, 13, 14.
    QVariantList arguments;
    int bool_position = 0;
    for (std::size_t j = 0; j < row.arguments.size(); ++j) {
        const int position = static_cast<int>(j);
        switch (row.arguments[j]) {
        // Ints grow with both the round and the position, so no two ints in one call are equal.
        case QMetaType::Int: arguments.append(100 * round + 11 + position); break;
        case QMetaType::QString: arguments.append(QStringLiteral("text %1/%2").arg(round).arg(position)); break;
        // The default case covers bool, the only other type the table uses. bool_position counts
        // bools alone, so texts and ints placed before them do not shift which bool is true.
        default: arguments.append(bool_position++ == round); break;
        }
    }
    return arguments;
}

int round_count(const CallbackRow& row)
{
    // One round per bool parameter, and at least one: history_select (Int, Bool, Bool) runs rounds
    // 0 and 1, while log_pointer_moved, with no bools, runs round 0 only.
    return std::max<int>(1, static_cast<int>(std::count(row.arguments.begin(), row.arguments.end(), Bool)));
}

// Raises through the meta-object, the way QML does.
QString raise(AppState& state, const QMetaMethod& method, const QVariantList& arguments)
{
    // Four slots cover the longest signatures in the table, settings_accepted and
    // log_pointer_moved. Unused slots stay default-constructed, which invoke treats as absent
    // arguments.
    std::array<QGenericArgument, 4> generic{};
    for (qsizetype j = 0; j < arguments.size(); ++j)
        generic[static_cast<std::size_t>(j)] = QGenericArgument(arguments[j].typeName(), arguments[j].constData());
    // A marker that stays as it is when nothing writes the result, e.g. for void callbacks.
    QString result = QStringLiteral("not written");
    bool invoked = false;
    // Only a QString-returning method gets a return argument, since the return type must match.
    if (method.returnType() == QMetaType::QString)
        invoked = method.invoke(&state, Qt::DirectConnection, Q_RETURN_ARG(QString, result), generic[0], generic[1],
                                generic[2], generic[3]);
    else
        invoked = method.invoke(&state, Qt::DirectConnection, generic[0], generic[1], generic[2], generic[3]);
    // A failed invoke, such as one with a type mismatch, fails the test without stopping it.
    EXPECT_TRUE(invoked);
    return result;
}

// One recorded handler run; the defaulted == compares the name and then each QVariant in order.
struct Call {
    QString name;
    QVariantList arguments;
    bool operator==(const Call&) const = default;
};

// googletest finds this PrintTo by argument lookup and uses it to print a mismatched call, e.g.
// history_select(111, false, true).
void PrintTo(const Call& call, std::ostream* out)
{
    QStringList parts;
    for (const QVariant& argument : call.arguments)
        parts.append(argument.toString());
    *out << call.name.toStdString() << "(" << parts.join(QStringLiteral(", ")).toStdString() << ")";
}

TEST(AppStateCallbacks, EachCallbackRunsItsOwnHandlerWithItsArguments)
{
    AppState state;
    const auto methods = invokable_methods();
    ASSERT_EQ(methods.size(), callback_table().size());

    // No handler: nothing happens, and the one callback with a result gives the empty text.
    for (const CallbackRow& row : callback_table()) {
        const QMetaMethod method = callback_method(row.name);
        const QString result = raise(state, method, arguments_for(row, 0));
        // With every slot empty, the text result is QString() rather than the marker, so the
        // method wrote its result even without a handler.
        if (method.returnType() == QMetaType::QString) {
            EXPECT_EQ(result, QString());
        }
    }

    std::vector<Call> calls;
    // recorder(name) makes a handler that takes any arguments: it records the name and each
    // argument as a QVariant, and answers "answer of" followed by the name, the text later checked
    // for settings_accepted.
    auto recorder = [&calls](const char* name) {
        return [&calls, name](const auto&... arguments) {
            calls.push_back({QString::fromLatin1(name), QVariantList{QVariant::fromValue(arguments)...}});
            return QStringLiteral("answer of %1").arg(QLatin1String(name));
        };
    };
    AppState::Handlers& h = state.handlers();
// The macro's #slot makes the recorded name the handler slot's own name, so a callback that runs
// another slot's handler records the wrong name.
#define KELVO_RECORD(slot) h.slot = recorder(#slot)
    KELVO_RECORD(close_clicked);
    KELVO_RECORD(title_bar_drag);
    KELVO_RECORD(minimize_clicked);
    KELVO_RECORD(maximize_clicked);
    KELVO_RECORD(settings_accepted);
    KELVO_RECORD(chip_selected);
    KELVO_RECORD(refresh_ports);
    KELVO_RECORD(port_open_clicked);
    KELVO_RECORD(port_close_clicked);
    KELVO_RECORD(encoding_selected);
    KELVO_RECORD(close_on_download_changed);
    KELVO_RECORD(toggle_logging);
    KELVO_RECORD(open_log_dir);
    KELVO_RECORD(log_pointer_pressed);
    KELVO_RECORD(log_pointer_moved);
    KELVO_RECORD(log_viewport_changed);
    KELVO_RECORD(log_scroll_event_a);
    KELVO_RECORD(log_scroll_event_b);
    KELVO_RECORD(copy_selection);
    KELVO_RECORD(clear_log);
    KELVO_RECORD(resume_autoscroll);
    KELVO_RECORD(toggle_autoscroll);
    KELVO_RECORD(tag_filter_toggled);
    KELVO_RECORD(send_command);
    KELVO_RECORD(command_too_long);
    KELVO_RECORD(send_ctrl_c);
    KELVO_RECORD(send_escape);
    KELVO_RECORD(history_navigate);
    KELVO_RECORD(history_select);
    KELVO_RECORD(history_resend);
    KELVO_RECORD(history_delete_clicked);
    KELVO_RECORD(history_clear_clicked);
    KELVO_RECORD(history_load);
    KELVO_RECORD(history_save);
    KELVO_RECORD(browse_script);
    KELVO_RECORD(edit_script);
    KELVO_RECORD(execute_script);
    KELVO_RECORD(script_template);
    KELVO_RECORD(open_script_format);
    KELVO_RECORD(clear_auto_log);
    KELVO_RECORD(register_type_selected);
    KELVO_RECORD(register_value_edited);
    KELVO_RECORD(register_bit_clicked);
    KELVO_RECORD(read_register);
    KELVO_RECORD(write_register);
    KELVO_RECORD(dump_registers);
    KELVO_RECORD(set_dig_margin);
    KELVO_RECORD(set_edcca);
    KELVO_RECORD(set_dbg_margin);
    KELVO_RECORD(set_power_save);
    KELVO_RECORD(efuse_read);
    KELVO_RECORD(efuse_program);
    KELVO_RECORD(efuse_browse_map);
    KELVO_RECORD(efuse_load_map);
    KELVO_RECORD(efuse_save_map);
    KELVO_RECORD(efuse_default);
    KELVO_RECORD(efuse_clear);
    KELVO_RECORD(efuse_cell_edited);
    KELVO_RECORD(efuse_cell_committed);
    KELVO_RECORD(start_scope);
    KELVO_RECORD(stop_scope);
    KELVO_RECORD(reset_scope_average);
    KELVO_RECORD(toggle_scope_csv);
    KELVO_RECORD(abort_monitor);
#undef KELVO_RECORD

    for (const CallbackRow& row : callback_table()) {
        const QMetaMethod method = callback_method(row.name);
        // Several rounds make each bool true once, so swapped bool arguments show in some round.
        for (int round = 0; round < round_count(row); ++round) {
            SCOPED_TRACE(testing::Message() << row.name << " round " << round);
            // Cleared in each round, so the expectation sees only the handler runs of this one
            // raise.
            calls.clear();
            const QVariantList arguments = arguments_for(row, round);
            const QString result = raise(state, method, arguments);
            // Exactly one call is expected, to the slot named like the callback, with the
            // arguments in the order given.
            EXPECT_EQ(calls, (std::vector<Call>{{QString::fromLatin1(row.name), arguments}}));
            if (row.result == Text) {
                EXPECT_EQ(result, QStringLiteral("answer of %1").arg(QLatin1String(row.name)));
            }
        }
    }
}

TEST(AppStateCallbacks, AHandlerRaisingItsOwnCallbackRunsOnce)
{
    // A handler that raises its own callback: the inner raise behaves as if no handler were
    // installed, so read_register counts once, and the inner settings_accepted gives QString()
    // while the outer one returns the handler's text.
    AppState state;
    int reads = 0;
    state.handlers().read_register = [&] {
        ++reads;
        state.read_register();
    };
    QString inner = QStringLiteral("not raised");
    state.handlers().settings_accepted = [&](const QString& rows, const QString& size, bool stamps, bool day) {
        inner = state.settings_accepted(rows, size, stamps, day);
        return QStringLiteral("Row Count must be a whole number of at least 1");
    };

    state.read_register();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(state.settings_accepted(QStringLiteral("0"), QStringLiteral("0"), true, false),
              QStringLiteral("Row Count must be a whole number of at least 1"));
    // inner changed from the marker to QString(), so the inner raise did run and returned the
    // no-handler result.
    EXPECT_EQ(inner, QString());

    // The handler went back into its slot.
    state.read_register();
    EXPECT_EQ(reads, 2);
}

TEST(AppStateCallbacks, AHandlerInstalledDuringItsSlotsRunIsKept)
{
    // A handler that replaces itself while running: the replacement stays installed rather than
    // being overwritten by the running handler, so the runs are 1, then 2 and 2.
    AppState state;
    std::vector<int> runs;
    state.handlers().refresh_ports = [&] {
        runs.push_back(1);
        state.handlers().refresh_ports = [&] { runs.push_back(2); };
    };
    state.refresh_ports();
    state.refresh_ports();
    state.refresh_ports();
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 2}));
}

} // namespace
} // namespace kelvo
