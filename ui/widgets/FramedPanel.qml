import QtQuick
import Kelvo.Ui

// A sunken screen for a list: a bevel dark at the top and light at the bottom, a dark ring
// 1 px inside it and, 2 px inside the ring, the screen itself: a radial glow from its centre
// to its corners, which clips what it holds (to its rectangle; the 2 px corner rounding of
// the screen is left to the ring drawn around it).
Rectangle {
    id: frame

    default property alias content: screen.data
    // The screen inside the bevel and the ring, for placing the content.
    readonly property alias screen: screen
    // The screen's glow, from its centre to its corners, and the ring's colour, which shows
    // at the screen's rounded corners: for content that draws the screen under itself.
    readonly property color glow_centre: Theme.screen_glow_centre
    readonly property color glow_edge: Theme.screen_glow_edge
    readonly property color ring_colour: Theme.screen_ring

    radius: 4
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.bevel_gradient_top }
        GradientStop { position: 1; color: Theme.bevel_gradient_bottom }
    }
    Rectangle {
        objectName: "frameRing"
        x: 1
        y: 1
        width: Math.max(frame.width - 2, 0)
        height: Math.max(frame.height - 2, 0)
        radius: 3
        color: frame.ring_colour
        Item {
            id: screen
            objectName: "frameScreen"
            x: 2
            y: 2
            width: Math.max(parent.width - 4, 0)
            height: Math.max(parent.height - 4, 0)
            clip: true

            Canvas {
                id: glow
                width: screen.width
                height: screen.height
                readonly property color centre: frame.glow_centre
                readonly property color edge: frame.glow_edge
                onCentreChanged: requestPaint()
                onEdgeChanged: requestPaint()
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const cx = width / 2
                    const cy = height / 2
                    const g = ctx.createRadialGradient(cx, cy, 0, cx, cy, Math.max(1, Math.hypot(cx, cy)))
                    g.addColorStop(0, centre)
                    g.addColorStop(1, edge)
                    ctx.fillStyle = g
                    ctx.beginPath()
                    ctx.roundedRect(0, 0, width, height, 2, 2)
                    ctx.fill()
                }
            }
        }
    }
}
