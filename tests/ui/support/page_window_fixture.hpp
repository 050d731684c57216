#pragma once
// One page or area of the window alone in a bare window, for the tests of what happens inside
// it: built from the program's QML with its own AppState, at the size the main window gives
// it, with what the main window sets up for everything in it (the default font, the scheme of
// the standard scroll bars, its face behind), but without the rest of the window, which is
// what makes a test of the whole window slow. Where the page sits in the window and how it
// works with the other areas stays with the whole-window tests, which this fixture still runs
// through show_window().

#include <QByteArray>
#include <QString>

#include "tests/ui/support/main_window_fixture.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {

class PageWindowFixture : public MainWindowFixture {
protected:
    // Shows `element`, the QML of one element of the window (say
    // `ScopePage { anchors.fill: parent }`), alone in a window of `width` × `height` whose
    // top left corner is the element's, and waits until it is on screen.
    void show_page(const char* element, int width, int height)
    {
        const QString host = QStringLiteral(R"(
            import QtQuick
            import QtQuick.Window
            import Kelvo
            import Kelvo.Ui
            Window {
                id: host
                color: Theme.window_background
                // First, as in the main window, so that every text starts from its font.
                WindowChrome {
                    window: host
                    default_font.family: Theme.default_family
                    default_font.pixelSize: Theme.text_size
                }
                readonly property bool dark: !AppState.day_theme
                onDarkChanged: Theme.apply_scheme(dark)
                Component.onCompleted: Theme.apply_scheme(dark)
                %1
            })")
                                 .arg(QString::fromUtf8(element));
        window = load_window_data(engine, host.toUtf8());
        show_loaded(width, height);
    }
};

} // namespace kelvo
