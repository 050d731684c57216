import QtQuick
import Kelvo
import Kelvo.Ui

// The check box of the settings dialog: a 14 px box with a green tick and halo while on, and
// an (empty) caption after it, 20 high. A click flips `checked` and then reports the new
// state through `toggled`.
Item {
    id: check

    property bool checked: false
    property string text
    signal toggled(bool checked)

    implicitWidth: cells.implicitWidth
    implicitHeight: 20

    BoxLayout {
        id: cells
        width: check.width
        height: 20
        left_margin: 1
        right_margin: 4
        spacing: 6

        Item {
            BoxLayout.fixed_width: 14
            BoxLayout.fixed_height: 20

            SoftShadow {
                y: 3
                width: 14
                height: 14
                radius: 2
                blur: check.checked ? 4 : 0
                colour: check.checked ? Theme.pick("#441FBF55", "#5539FF7A") : "transparent"
            }
            Rectangle {
                objectName: "checkFace"
                y: 3
                width: 14
                height: 14
                radius: 2
                color: Theme.theme_field_background
                border.width: 1
                border.color: check.checked ? Theme.theme_green_text_colour : Theme.theme_frame_colour

                Canvas {
                    objectName: "tick"
                    x: 2
                    y: 3
                    width: 10
                    height: 8
                    visible: check.checked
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
        Text {
            BoxLayout.fixed_height: 20
            text: check.text
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.font_family
            font.pixelSize: 10
            font.weight: 600
            font.letterSpacing: 0.8
            color: Theme.theme_label_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    MouseArea {
        objectName: "checkArea"
        anchors.fill: parent
        onClicked: {
            check.checked = !check.checked
            check.toggled(check.checked)
        }
    }
}
