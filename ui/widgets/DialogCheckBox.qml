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
            TickBox {
                y: 3
                checked: check.checked
            }
        }
        Text {
            BoxLayout.fixed_height: 20
            text: check.text
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.font_family
            font.pixelSize: Theme.caption_size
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
