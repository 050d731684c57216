import QtQuick
import Kelvo
import Kelvo.Ui

// One command of the HISTORY list: its text on a rounded band that shows the selection and
// the pointer. A left press selects (with the Ctrl and Shift state of the press), a double
// click sends the command again; the controller keeps the selection and the history.
Rectangle {
    id: row

    required property int index
    required property string display
    // Whether the controller has this entry selected.
    property bool selected: false
    readonly property string entry: display
    readonly property bool hovered: area.containsMouse

    height: 19
    radius: 2
    color: selected ? Theme.history_row_selected : hovered ? Theme.history_row_hover : "transparent"

    Text {
        objectName: "historyText"
        x: 6
        width: Math.max(row.width - 8, 0)
        height: 19
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: row.entry
        textFormat: Text.PlainText
        font.family: Theme.font_family
        font.pixelSize: Theme.text_size
        font.weight: Theme.font_weight
        color: row.selected ? Theme.theme_selection_text : row.hovered ? Theme.theme_row_text_active : Theme.theme_text_colour
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    MouseArea {
        id: area
        objectName: "historyRowArea"
        width: row.width
        height: 19
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onPressed: (mouse) => AppState.history_select(row.index, (mouse.modifiers & Qt.ControlModifier) !== 0,
                                                       (mouse.modifiers & Qt.ShiftModifier) !== 0)
        onDoubleClicked: AppState.history_resend(row.index)
    }
}
