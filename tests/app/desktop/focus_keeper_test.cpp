// Where FocusKeeper sends the keys when the item that holds them goes away: to its home, or
// back to the item that had them before a popup opened.
#include "app/desktop/focus_keeper.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kelvo {
namespace {

// Each test gets a fresh active window with a home field, a plain field, a field created by a
// Loader and a popup that takes the keys for its own input when it opens, all watched by one
// FocusKeeper whose home is the first field.
class FocusKeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QQmlComponent component(&engine);
        // The popup and its input both set focus, so opening the popup moves the keys to
        // "inPopup", which the popup case asserts.
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls.Basic
            import Kelvo
            Window {
                width: 300; height: 200; visible: true
                TextInput { id: home; objectName: "home"; width: 100; height: 20 }
                TextInput { objectName: "field"; y: 30; width: 100; height: 20 }
                Loader {
                    objectName: "loader"; y: 60
                    sourceComponent: TextInput { objectName: "loaded"; width: 100; height: 20 }
                }
                Popup {
                    objectName: "popup"; y: 100; width: 100; height: 40; focus: true
                    TextInput { objectName: "inPopup"; width: 80; height: 20; focus: true }
                }
                FocusKeeper { home: home }
            })",
                          QUrl(QStringLiteral("qrc:/focus_keeper_test.qml")));
        // create() gives a QObject; the cast yields null if the root is not a window, and the
        // unique_ptr then owns the whole scene.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        // The tests read the active focus item, which keys reach only in an active window, so no
        // test starts before activation.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QObject* named(const char* name) const { return window->findChild<QObject*>(QString::fromLatin1(name)); }
    QQuickItem* item(const char* name) const { return qobject_cast<QQuickItem*>(named(name)); }
    // The object name of the item that holds the keys, "" for none or the window's own.
    std::string holder() const
    {
        const QQuickItem* focus = window->activeFocusItem();
        // The content item is counted as no holder, so "" covers both a window with no focus item
        // and one whose keys sit on its root.
        return focus == nullptr || focus == window->contentItem() ? "" : focus->objectName().toStdString();
    }
    // Runs the events already posted once, so focus moves and deletions triggered by a step have
    // happened before the holder is read.
    static void settle() { QCoreApplication::processEvents(); }

    // Declared before the window, so the window and its QML objects are destroyed before the
    // engine that created them.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(FocusKeeperTest, KeysThatLoseTheirItemGoHomeOrBackToWhereTheyWere)
{
    // One case: the item given the keys first, the step that takes them away, and the holder
    // expected afterwards.
    struct Case {
        const char* what;
        const char* first; // the item that takes the keys
        std::function<void()> away;
        std::string then;
    };
    QObject* popup = named("popup");
    const Case cases[] = {
        {"hidden", "field", [&] { item("field")->setVisible(false); }, "home"},
        {"switched off", "field", [&] { item("field")->setEnabled(false); }, "home"},
        {"destroyed", "loaded", [&] { named("loader")->setProperty("active", false); }, "home"},
        {"a popup closed", "field",
         [&] {
             QMetaObject::invokeMethod(popup, "open");
             settle();
             // An assert failing here returns only from the lambda; the loop's own check still
             // runs.
             ASSERT_EQ(holder(), "inPopup");
             QMetaObject::invokeMethod(popup, "close");
         },
         "field"},
        {"a popup closed after the item went away", "field",
         [&] {
             // The field is hidden while the popup holds the keys, so on closing there is nothing
             // to give back to and the keys must go home.
             QMetaObject::invokeMethod(popup, "open");
             settle();
             item("field")->setVisible(false);
             QMetaObject::invokeMethod(popup, "close");
         },
         "home"},
        {"a read-only field stays", "field", [&] { item("field")->setProperty("readOnly", true); }, "field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        item(c.first)->forceActiveFocus();
        ASSERT_EQ(holder(), c.first);
        c.away();
        settle();
        EXPECT_EQ(holder(), c.then);
        // Every case is undone before the next one starts, so each begins with an editable,
        // visible field; reactivating the Loader creates a fresh "loaded" item.
        item("field")->setVisible(true);
        item("field")->setEnabled(true);
        item("field")->setProperty("readOnly", false);
        named("loader")->setProperty("active", true);
        settle();
    }
}

// Before any item held the keys there is nothing to give back: a window that starts without
// a holder stays so.
TEST_F(FocusKeeperTest, NothingIsMovedBeforeTheKeysWereSomewhere)
{
    // No item was given the keys here, so hiding the field must not move them to the home.
    item("field")->setVisible(false);
    settle();
    EXPECT_EQ(holder(), "");
}

} // namespace
} // namespace kelvo
