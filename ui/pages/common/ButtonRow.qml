import QtQuick
import Kelvo

// A row of a side page's panel that holds two buttons. With a `button_width` from the page
// the buttons keep that width and the pair is centred, `button_gap` apart; without one they
// share the row, 6 apart, by their stretch.
BoxLayout {
    property real button_width: 0
    property real button_gap: 6

    spacing: button_width > 0 ? button_gap : 6
    alignment: button_width > 0 ? BoxLayout.Center : BoxLayout.Stretch
    BoxLayout.fixed_height: 24
}
