import QtQuick
import Kelvo.Ui

// The decorative screw of a panel corner: a 7 px round head with a radial face, a rim and a
// horizontal slot. The host places it.
Item {
    id: screw
    width: 7
    height: 7

    Canvas {
        id: face
        anchors.fill: parent
        readonly property var stops: Theme.theme_screw_head_gradient
        onStopsChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const g = ctx.createRadialGradient(3.5, 3.5, 0, 3.5, 3.5, 3.5)
            g.addColorStop(0, stops[0])
            g.addColorStop(0.7, stops[1])
            g.addColorStop(1, stops[2])
            ctx.fillStyle = g
            ctx.beginPath()
            ctx.arc(3.5, 3.5, 3.5, 0, 2 * Math.PI)
            ctx.fill()
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 3.5
        color: "transparent"
        border.width: 1
        border.color: Theme.theme_screw_rim_colour
        Rectangle {
            x: 1
            y: 2.5
            width: 5
            height: 1
            color: Theme.theme_screw_slot_colour
        }
    }
}
