// The entry point of the window tests: one GUI application object for the whole run,
// headless unless a display was asked for, with the program's two QML modules linked in and
// its stand-in fonts.
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include "app/desktop/stand_in_fonts.hpp"

Q_IMPORT_QML_PLUGIN(KelvoPlugin)
Q_IMPORT_QML_PLUGIN(Kelvo_UiPlugin)

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // As the program does, so that the window is measured in the fonts it is drawn in.
    kelvo::use_stand_in_fonts();
    return RUN_ALL_TESTS();
}
