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
    color: selected ? Theme.pick("#BFE3CC", "#1D5A3A")
                    : hovered ? Theme.pick("#DCEFE2", "#134028") : "transparent"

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
        font.pixelSize: 12
        font.weight: Theme.font_weight
        color: Theme.day ? "#000000" : row.selected ? "#EAFFF1" : row.hovered ? "#C8FFDC" : "#5CCC8C"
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
