import QtQuick
import Kelvo.Ui

// The 14 px tick box of the check-box rows: a light face with a border that turns green, a
// soft green glow and a tick while `checked`. The host places it and handles the clicks.
Item {
    id: box

    property bool checked: false
    // The border while not checked; rows on a list screen use a greener one.
    property color idle_border: Theme.theme_frame_colour
    // The box's width and height.
    readonly property int box_size: 14

    implicitWidth: box_size
    implicitHeight: box_size

    SoftShadow {
        width: box.box_size
        height: box.box_size
        radius: 2
        blur: box.checked ? 4 : 0
        colour: box.checked ? Theme.tick_glow : "transparent"
    }
    Rectangle {
        objectName: "checkFace"
        width: box.box_size
        height: box.box_size
        radius: 2
        color: Theme.theme_field_background
        border.width: 1
        border.color: box.checked ? Theme.theme_green_text_colour : box.idle_border

        Canvas {
            objectName: "tick"
            x: 2
            y: 3
            width: 10
            height: 8
            visible: box.checked
            readonly property color stroke: Theme.theme_text_colour
            onStrokeChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = stroke
                ctx.lineWidth = 1.6
                ctx.beginPath()
                ctx.moveTo(0, 4)
                ctx.lineTo(3.5, 7)
                ctx.lineTo(10, 0)
                ctx.stroke()
            }
        }
    }
}
