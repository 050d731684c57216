// The entry point of the controller and window tests: one GUI application object for the
// whole run, headless unless a display was asked for.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "app/layout/box_layout_item.hpp"
#include "app/main/scope_plot.hpp"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The window's QML needs the layout type before any engine imports module "Kelvo".
    kelvo::BoxLayoutItem::register_for_qml();
    kelvo::ScopePlot::register_for_qml();
    return RUN_ALL_TESTS();
}
