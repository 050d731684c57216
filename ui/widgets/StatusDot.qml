import QtQuick
import Kelvo.Ui

// A glowing status dot: a disc of `diameter` in `colour`, vertically centred in the item,
// with a rim, a soft glow of its own colour behind it and a small glint on top. Unlike a
// button's lamp it is always lit and only changes colour.
Item {
    id: dot

    property real diameter: 8
    property color colour: Theme.lamp_green

    implicitWidth: diameter
    implicitHeight: diameter

    SoftShadow {
        objectName: "glow"
        y: (dot.height - dot.diameter) / 2
        width: dot.diameter
        height: dot.diameter
        radius: dot.diameter / 2
        blur: 7
        colour: dot.colour
    }
    Rectangle {
        objectName: "disc"
        y: (dot.height - dot.diameter) / 2
        width: dot.diameter
        height: dot.diameter
        radius: dot.diameter / 2
        color: dot.colour
        border.width: 1
        border.color: Theme.theme_led_off_colour
        Rectangle {
            x: 0.22 * dot.diameter
            y: 0.18 * dot.diameter
            width: 0.32 * dot.diameter
            height: 0.32 * dot.diameter
            radius: 0.16 * dot.diameter
            color: Theme.led_highlight_lit
        }
    }
}
