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
        glow_centre: panel.glow_centre
        glow_edge: panel.glow_edge
        backdrop_colour: panel.ring_colour
    }
}
