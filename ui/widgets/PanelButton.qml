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
        colour: button.accented ? Theme.pick("#551FBF55", "#6639FF7A") : Theme.theme_shadow_colour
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
                color: [Theme.pick("#C4C8CD", "#2F3236"), Theme.pick("#FFFFFF", "#666A71"),
                        Theme.pick("#F8F9FA", "#5A5E64"), Theme.pick("#E6E8EB", "#46494E")][button.look]
            }
            GradientStop {
                position: 1
                color: [Theme.pick("#D8DBDF", "#42454A"), Theme.pick("#E6E8EB", "#46494E"),
                        Theme.pick("#D5D8DC", "#3E4146"), Theme.pick("#E2E4E7", "#393B3F")][button.look]
            }
        }

        Rectangle {
            x: 3
            y: 1
            width: Math.max(0, face.width - 6)
            height: 1
            color: button.look === 0 ? Theme.pick("#B9BDC2", "#26282B")
                                     : button.look === 3 ? Theme.pick("#F0F1F3", "#5A5D62")
                                                         : Theme.pick("#FFFFFF", "#7A7E85")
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
                font.pixelSize: 11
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
