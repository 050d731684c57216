import QtQuick
import Kelvo.Ui

// The log panel: the live log of the board's output on a sunken screen (the frame's bevel
// and ring around a screen that glows from its centre), with the log's own scroll bars, the
// tip of a row too wide for it and its context menu.
FramedPanel {
    id: panel
    objectName: "logPanel"

    // The screen draws itself below: a radial gradient, the frame's own screen stays clear.
    screen.color: "transparent"

    Canvas {
        id: glow
        objectName: "logScreen"
        width: panel.screen.width
        height: panel.screen.height
        readonly property color centre: Theme.pick("#FFFFFF", "#0B1F15")
        readonly property color edge: Theme.pick("#EEF3EF", "#040A07")
        onCentreChanged: requestPaint()
        onEdgeChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            // A circle from the centre out to the farthest corner.
            const cx = width / 2
            const cy = height / 2
            const g = ctx.createRadialGradient(cx, cy, 0, cx, cy, Math.max(Math.sqrt(cx * cx + cy * cy), 1))
            g.addColorStop(0, centre)
            g.addColorStop(1, edge)
            ctx.fillStyle = g
            ctx.beginPath()
            ctx.roundedRect(0, 0, width, height, 2, 2)
            ctx.fill()
        }
    }

    LogList {
        width: panel.screen.width
        height: panel.screen.height
    }
}
