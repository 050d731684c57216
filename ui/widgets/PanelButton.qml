import QtQuick
import Kelvo
import Kelvo.Ui

// The window's raised push button, built from plain items so that screen readers get the
// caption as a text. `accent` gives it, while enabled, the green border and halo of the button
// that matters now; `active` keeps it pressed in (the tab of the open page); `lamp` puts an
// indicator lamp before the caption, lit or dark in `lamp_colour`. A click counts on release
// inside the button while it is enabled.
Item {
    id: button

    property string text
    property bool accent: false
    property bool active: false
    property bool lamp: false
    property bool lamp_lit: true
    property color lamp_colour: Theme.lamp_green
    signal clicked()

    // Pressed in by the pointer (only while enabled) or held in by `active`.
    readonly property bool down: (area.pressed && enabled) || active
    readonly property bool hovered: area.containsMouse
    // An accented button keeps its green frame and halo while pressed in; switched off, it
    // looks like any switched-off button, so that it does not invite a click it would ignore.
    readonly property bool accented: accent && enabled
    // The look, decided in this order: switched off, pressed in, under the pointer, normal.
    readonly property int look: !enabled ? 3 : down ? 0 : hovered ? 1 : 2

    implicitWidth: Math.max(50, caption_row.implicitWidth)
    implicitHeight: 24

    SoftShadow {
        width: button.width
        height: button.height
        radius: 4
        offset_y: 1
        blur: button.accented ? 6 : button.down ? 0 : 2
        colour: button.accented ? Theme.button_accent_halo : Theme.theme_shadow_colour
    }
    Rectangle {
        id: face
        objectName: "buttonFace"
        width: button.width
        height: button.height
        radius: 4
        border.width: 1
        border.color: button.accented ? Theme.theme_green_text_colour : Theme.theme_frame_colour
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.button_gradient_top[button.look]
            }
            GradientStop {
                position: 1
                color: Theme.button_gradient_bottom[button.look]
            }
        }

        Rectangle {
            x: 3
            y: 1
            width: Math.max(0, face.width - 6)
            height: 1
            color: Theme.button_highlight[button.look]
        }
        BoxLayout {
            id: caption_row
            width: face.width
            height: face.height
            left_margin: 9
            right_margin: 9
            spacing: 6
            alignment: BoxLayout.Center

            Loader {
                objectName: "lamp"
                active: button.lamp
                BoxLayout.fixed_width: 7
                BoxLayout.horizontal_stretch: 1
                // The loaded lamp reads the button it stands in.
                // qmllint disable unqualified
                sourceComponent: IndicatorLed {
                    lit: button.lamp_lit
                    colour: button.lamp_colour
                }
                // qmllint enable unqualified
            }
            Text {
                id: caption
                objectName: "caption"
                text: button.text
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.font_family
                font.pixelSize: Theme.detail_size
                font.weight: 600
                font.letterSpacing: 0.5
                color: button.look === 0 ? Theme.theme_button_caption_pressed
                                         : button.look === 3 ? Theme.theme_button_caption
                                                             : Theme.theme_button_caption_hover
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        MouseArea {
            id: area
            width: face.width
            height: face.height
            hoverEnabled: true
            onClicked: if (button.enabled) button.clicked()
        }
    }
}
