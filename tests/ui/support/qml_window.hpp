#pragma once
// Windows built from the program's QML for a headless test, and clicks on their items. The
// module "Kelvo.Ui" is found under qrc:/, where the build puts the window's QML.

#include <QAnyStringView>
#include <QByteArray>
#include <QPoint>
#include <QPointF>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace kelvo {

// The first root object of `engine` as a window; nullptr when nothing loaded or it is no window.
inline QQuickWindow* first_window(QQmlApplicationEngine& engine)
{
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

// Loads the QML file at `url`, whose root is a Window; the engine owns the window.
inline QQuickWindow* load_window(QQmlApplicationEngine& engine, const QUrl& url)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(url);
    return first_window(engine);
}

// Loads a QML document given as source text, whose root is a Window; the engine owns the window.
inline QQuickWindow* load_window_data(QQmlApplicationEngine& engine, const QByteArray& qml)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData(qml);
    return first_window(engine);
}

// Creates a window from the QML source `qml`, known by `url` in error texts; the caller owns
// it. Empty when it did not build, with the engine's reason reported as a test failure.
inline std::unique_ptr<QQuickWindow> create_window(QQmlEngine& engine, const QByteArray& qml, const QUrl& url)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(qml, url);
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window)
        ADD_FAILURE() << component.errorString().toStdString();
    return window;
}

// The items drawn inside `root` (its visual descendants, depth first), whoever created them:
// what a popup shows on its panel is declared in the popup, not in the panel.
inline QList<QQuickItem*> visual_descendants(const QQuickItem* root)
{
    QList<QQuickItem*> found;
    for (QQuickItem* child : root->childItems()) {
        found << child;
        found << visual_descendants(child);
    }
    return found;
}

// The first item named `name` drawn inside `root`; nullptr when there is none (or no root).
// For an element that may rightly be absent; one the test needs is looked up by item_in().
inline QQuickItem* find_item(const QQuickItem* root, QAnyStringView name)
{
    if (root == nullptr)
        return nullptr;
    for (QQuickItem* item : visual_descendants(root))
        if (QAnyStringView::equal(item->objectName(), name))
            return item;
    return nullptr;
}

// What a checked lookup throws when the element a test needs is not there. GoogleTest fails
// the test with its text and goes on with the next one, where a null item handed on would
// crash the whole run and name nothing.
class MissingElement : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a failure names `root`, where a lookup looked: "the window" for the window or its
// content item, else the root's name, else its type.
inline std::string place_of(const QObject* root)
{
    if (root == nullptr)
        return "a missing element";
    const auto* item = qobject_cast<const QQuickItem*>(root);
    if (root->isWindowType() || (item != nullptr && item->window() != nullptr && item->window()->contentItem() == item))
        return "the window";
    if (!root->objectName().isEmpty())
        return '"' + root->objectName().toStdString() + '"';
    return std::string("an unnamed ") + root->metaObject()->className();
}

// `found`, the `what` a test needs from `where`; when it is null, the test stops there and
// fails with "no <what> in <where>".
template <typename T>
T* required(T* found, const std::string& what, const std::string& where)
{
    if (found == nullptr)
        throw MissingElement("no " + what + " in " + where);
    return found;
}

inline std::string element_named(QAnyStringView name)
{
    return "element named \"" + name.toString().toStdString() + '"';
}

// The first item named `name` drawn inside `root`; the test fails, naming it, when there is
// none.
inline QQuickItem* item_in(const QQuickItem* root, QAnyStringView name)
{
    return required(find_item(root, name), element_named(name), place_of(root));
}

// The first object of type T named `name` among `root`'s QObject children at any depth, drawn
// or not; the test fails, naming it, when there is none.
template <typename T = QQuickItem>
T* child_in(const QObject* root, QAnyStringView name)
{
    T* found = root == nullptr ? nullptr : root->findChild<T*>(name.toString());
    return required(found, element_named(name), place_of(root));
}

// Whether `condition` comes true within `ms` milliseconds while the events run. The test
// asserts on the answer: Qt Test's waiting checks (QTRY_…) only return from the function when
// they time out, which GoogleTest takes for a pass.
template <typename Condition>
bool eventually(Condition condition, int ms = 5000)
{
    return QTest::qWaitFor(condition, ms);
}

// The middle of `item` in its window's coordinates.
inline QPoint scene_centre(const QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Types `text` where the keyboard focus of `window` is: a key press and release for each
// character, carrying it as the key's text, so that any letter can be typed.
inline void type_text(QWindow* window, const QString& text)
{
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 0x80 ? QTest::asciiToKey(static_cast<char>(c.unicode())) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
}

// A left click in the middle of `target`.
inline void click_centre(QQuickWindow* window, const QQuickItem* target)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, scene_centre(target));
}

} // namespace kelvo
