import QtQuick
import Kelvo.Ui

// One row of a drop-down list: highlighted under the pointer, marked with a short green bar
// when it is the field's current choice; a click reports the row.
Item {
    id: row

    required property int index
    property string row_text
    property bool current: false
    signal chosen(int row)
    readonly property bool hovered: touch.containsMouse

    height: 22

    Rectangle {
        id: face
        x: 3
        width: Math.max(0, row.width - 6)
        height: 22
        radius: 2
        color: row.hovered ? Theme.theme_row_hover_background
                           : row.current ? Theme.theme_row_selected_background : "transparent"

        Rectangle {
            objectName: "marker"
            x: 0
            y: 4
            width: 2
            height: 14
            visible: row.current
            color: Theme.theme_row_marker_colour
        }
        Text {
            objectName: "rowText"
            x: 9
            width: Math.max(0, row.width - 18)
            height: 22
            text: row.row_text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.font_family
            font.pixelSize: Theme.text_size
            font.weight: Theme.font_weight
            color: row.hovered || row.current ? Theme.theme_row_text_active : Theme.theme_text_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        MouseArea {
            id: touch
            width: face.width
            height: 22
            hoverEnabled: true
            onClicked: row.chosen(row.index)
        }
    }
}
