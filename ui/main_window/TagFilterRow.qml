import QtQuick
import Kelvo
import Kelvo.Ui

// One channel of the TAG FILTER list: a tick box and the channel's name. A click flips the
// tick at once and tells the controller, which shows or hides the channel's lines and writes
// the flag back into the list.
Item {
    id: row

    required property int index
    required property var model
    // The tick: the entry's flag until the first click, then whatever the clicks made it.
    property bool checked: row.model.enabled
    readonly property string label: row.model.name

    signal toggled(bool checked)

    implicitWidth: cells.implicitWidth
    height: 20

    onToggled: AppState.tag_filter_toggled(row.index)

    BoxLayout {
        id: cells
        width: row.width
        height: 20
        left_margin: 1
        right_margin: 4
        spacing: 6
        alignment: BoxLayout.Start

        Item {
            BoxLayout.fixed_width: 14
            BoxLayout.horizontal_stretch: 1
            TickBox {
                y: 3
                checked: row.checked
                idle_border: Theme.list_tick_border
            }
        }
        Text {
            objectName: "tagName"
            text: row.label
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.font_family
            font.pixelSize: Theme.text_size
            font.weight: Theme.font_weight
            color: row.checked ? Theme.theme_text_colour : Theme.tag_unchecked_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    MouseArea {
        objectName: "tagRowArea"
        width: row.width
        height: 20
        onClicked: {
            row.checked = !row.checked
            row.toggled(row.checked)
        }
    }
}
