import QtQuick
import Kelvo.Ui

// An indicator lamp, 7 px wide and as tall as its button: a 7 px circle centred on the
// height with a rim and a small highlight spot, glowing in its colour while lit and shown in
// the colour darkened (HSV value divided by 1.7) while not.
Item {
    id: lamp

    property bool lit: true
    property color colour: Theme.lamp_green

    readonly property color fill: lit ? colour : Qt.darker(colour, 1.7)
    // The lamp's circle across, and the lamp's width.
    readonly property int diameter: 7

    implicitWidth: diameter
    implicitHeight: 24

    SoftShadow {
        objectName: "halo"
        y: (lamp.height - lamp.diameter) / 2
        width: lamp.diameter
        height: lamp.diameter
        radius: 3.5
        blur: lamp.lit ? 7 : 0
        colour: lamp.lit ? lamp.colour : "transparent"
    }
    Rectangle {
        objectName: "body"
        y: (lamp.height - lamp.diameter) / 2
        width: lamp.diameter
        height: lamp.diameter
        radius: 3.5
        color: lamp.fill
        border.width: 1
        border.color: Theme.theme_led_off_colour
        Rectangle {
            x: 1.54
            y: 1.26
            width: 2.24
            height: 2.24
            radius: 1.12
            color: lamp.lit ? Theme.led_highlight_lit : Theme.led_highlight_unlit
        }
    }
}
