import QtQuick
import Kelvo
import Kelvo.Ui

// One entry of a popup menu, 24 px high: its caption in the log's fixed-width face, cut with
// an ellipsis when too long, on a green band while the pointer is over it. No pressed look.
Item {
    id: entry

    property string text
    signal clicked()
    readonly property bool hovered: touch.containsMouse

    implicitHeight: 24
    BoxLayout.fixed_height: 24

    Rectangle {
        objectName: "menuEntryBackground"
        width: entry.width
        height: 24
        radius: 2
        color: entry.hovered ? Theme.theme_row_hover_background : "transparent"

        Text {
            objectName: "menuEntryText"
            x: 9
            width: Math.max(0, entry.width - 12)
            height: 24
            text: entry.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.log_family
            font.pixelSize: Theme.log_text_size
            font.weight: Theme.day ? 300 : 600
            color: entry.hovered ? Theme.theme_row_text_active : Theme.theme_text_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        MouseArea {
            id: touch
            width: entry.width
            height: 24
            hoverEnabled: true
            onClicked: entry.clicked()
        }
    }
}
