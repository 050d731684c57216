import QtQuick
import Kelvo
import Kelvo.Ui

// One bit of the register view: its number over a small box that shows "1" on green while the
// bit is set and "0" otherwise. The box's frame turns green under the pointer; a click asks
// the controller to flip the bit (cells are counted from bit 31, so bit n is cell 31 - n).
BoxLayout {
    id: cell
    objectName: "bitCell" + (31 - bit)

    property int bit: 0
    property bool is_set: false
    property real box_width: 24
    property real box_height: 22
    readonly property bool hovered: touch.containsMouse

    orientation: Qt.Vertical
    spacing: 1

    Text {
        objectName: "bitNumber"
        text: cell.bit
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font.family: Theme.fixed_family
        font.pixelSize: Theme.caption_size
        color: Theme.theme_muted_colour
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Rectangle {
        id: box
        objectName: "bitBox"
        BoxLayout.fixed_width: cell.box_width
        BoxLayout.fixed_height: cell.box_height
        radius: 2
        border.width: 1
        border.color: cell.hovered ? Theme.theme_row_marker_colour : Theme.theme_frame_colour
        color: cell.is_set ? Theme.bit_set_background : Theme.theme_field_background

        Text {
            objectName: "bitDigit"
            width: box.width
            height: box.height
            text: cell.is_set ? "1" : "0"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.mono_family
            font.pixelSize: Theme.text_size
            color: cell.is_set ? Theme.bit_set_text : Theme.theme_label_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        MouseArea {
            id: touch
            width: box.width
            height: box.height
            hoverEnabled: true
            onClicked: AppState.register_bit_clicked(31 - cell.bit)
        }
    }
}
