// AppState as the window meets it: the QML singleton of module "Kelvo".
#include "app/state/app_state.hpp"
#include "app/state/bool_list_model.hpp"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

namespace kelvo {
namespace {

// The window side: the singleton, a binding, a change handler, a write and a raise from QML.
TEST(AppStateQml, SingletonPropertiesModelsAndCallbacksWorkFromQml)
{
    AppState state;
    // Registered before the component is created, since the QML below reads AppState's properties
    // and calls its methods during creation.
    AppState::set_qml_instance(&state);
    BoolListModel bits;
    bits.set_values({false, true, false});
    // The model and the state are declared before the engine and root, so they are destroyed after
    // the QML items that use them.
    state.set_reg_bits(&bits);
    int reads = 0;
    state.handlers().read_register = [&] { ++reads; };
    // The handler's text is what QML receives, e.g. rows 5 for the call made in onCompleted.
    state.handlers().settings_accepted = [](const QString& rows, const QString&, bool, bool) {
        return QStringLiteral("rows %1").arg(rows);
    };

    QQmlEngine engine;
    QQmlComponent component(&engine);
    // onCompleted runs inside component.create(), so reads and accepted are already set when
    // create returns.
    component.setData(R"(
import QtQuick
import Kelvo 1.0
Item {
    property string title: AppState.window_title
    property int titleChanges: 0
    property string accepted: ""
    readonly property int bitRows: bits.count
    readonly property int logRows: log.count
    Repeater { id: bits; model: AppState.reg_bits; delegate: Item { property bool on: model.value } }
    Repeater { id: log; model: AppState.auto_log; delegate: Item {} }
    Connections {
        target: AppState
        function onWindow_titleChanged() { titleChanges += 1 }
    }
    Component.onCompleted: {
        AppState.read_register()
        accepted = AppState.settings_accepted("5", "0", true, false)
    }
    function bitAt(row) { return bits.itemAt(row).on }
    function typeCommand(text) { AppState.command_text = text }
}
)",
                      QUrl(QStringLiteral("qrc:/app_state_test.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();

    EXPECT_EQ(root->property("title").toString(), QStringLiteral("Ovela Kelvo Tool"));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(root->property("accepted").toString(), QStringLiteral("rows 5"));
    // auto_log was never set, so the Repeater has no model and makes no items.
    EXPECT_EQ(root->property("logRows").toInt(), 0); // no model: no rows
    EXPECT_EQ(root->property("bitRows").toInt(), 3);

    // bitAt is a QML function, so it is called through the meta-object with a QVariant argument
    // and a QVariant return.
    auto bit_at = [&](int row) {
        QVariant on;
        QMetaObject::invokeMethod(root.get(), "bitAt", Q_RETURN_ARG(QVariant, on), Q_ARG(QVariant, row));
        return on.toBool();
    };
    EXPECT_TRUE(bit_at(1));
    // The change to the C++ model reaches the delegate through its model.value binding.
    bits.set_value(1, false);
    EXPECT_FALSE(bit_at(1));

    state.set_window_title(QStringLiteral("Ovela Kelvo Tool — Generic"));
    // An equal title emits no change, so the handler in Connections counts one change for the two
    // writes.
    state.set_window_title(QStringLiteral("Ovela Kelvo Tool — Generic"));
    EXPECT_EQ(root->property("title").toString(), QStringLiteral("Ovela Kelvo Tool — Generic"));
    EXPECT_EQ(root->property("titleChanges").toInt(), 1);

    // The QML assignment to command_text goes through AppState's setter.
    QMetaObject::invokeMethod(root.get(), "typeCommand", Q_ARG(QVariant, QStringLiteral("ls")));
    EXPECT_EQ(state.command_text(), QStringLiteral("ls"));
}

} // namespace
} // namespace kelvo
