import QtQuick
import Kelvo.Ui

// The log panel: the live log of the board's output on its screen.
Rectangle {
    id: panel
    radius: 2
    color: Theme.pick("#FFFFFF", "#06120B")
    border.color: Theme.pick("#9AA0A7", "#2C5A40")

    LogList {
        x: 3
        y: 3
        width: Math.max(panel.width - 6, 0)
        height: Math.max(panel.height - 6, 0)
    }
}
