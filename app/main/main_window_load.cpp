/*
 * Creates a QML engine and loads the main window from the program's resources. Returns the engine
 * with its first root object as a QQuickWindow, or a null window when there is no root or it is
 * not a window.
 */
#include "app/main/main_window_load.hpp"

#include <QString>
#include <QUrl>

namespace kelvo {

LoadedWindow load_main_window()
{
    LoadedWindow loaded{std::make_unique<QQmlApplicationEngine>()};
    loaded.engine->addImportPath(QStringLiteral("qrc:/"));
    loaded.engine->load(QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
    const QList<QObject*> roots = loaded.engine->rootObjects();
    loaded.window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    return loaded;
}

} // namespace kelvo
