import QtQuick
import Kelvo.Ui

// The lit green lamp in front of a button caption: a 7 x 24 cell holding a glowing circle
// with a rim and a small highlight spot.
Item {
    implicitWidth: 7
    implicitHeight: 24

    SoftShadow {
        y: 8.5
        width: 7
        height: 7
        radius: 3.5
        blur: 7
        colour: Theme.theme_led_on_colour
    }
    Rectangle {
        y: 8.5
        width: 7
        height: 7
        radius: 3.5
        color: Theme.theme_led_on_colour
        border.width: 1
        border.color: Theme.theme_led_off_colour
        Rectangle {
            x: 1.54
            y: 1.26
            width: 2.24
            height: 2.24
            radius: 1.12
            color: Theme.led_highlight_lit
        }
    }
}
