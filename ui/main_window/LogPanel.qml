import QtQuick
import Kelvo.Ui

// The log panel: the live log of the board's output on a sunken screen, with the log's own
// scroll bars, the tip of a row too wide for it and its context menu.
FramedPanel {
    id: panel
    objectName: "logPanel"

    LogList {
        width: panel.screen.width
        height: panel.screen.height
    }
}
