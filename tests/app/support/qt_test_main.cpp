// The entry point of the controller tests: one GUI application object for the whole run,
// headless unless a display was asked for, with the controller's QML module linked in. These
// tests load none of the window's QML: a test of a type the window uses builds it from a few
// lines of QML of its own.
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
