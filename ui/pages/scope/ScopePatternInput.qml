import QtQuick
import Kelvo
import Kelvo.Ui

// One Y row of the scope set-up: a tick box that enables the row, its caption ("Y1" …) and
// the pattern field. The host binds `checked` and `text` to its state and writes the state
// back from `toggled` and `edited`, so the row always shows the state, whoever changed it.
// Nothing disables the row: it takes ticks and typing also while the scope runs.
Item {
    id: row

    property string caption
    property bool checked: false
    property alias text: field.text
    // The user clicked the tick area: the state to write back.
    signal toggled(bool checked)
    // The user changed the pattern.
    signal edited(string text)

    implicitWidth: 182
    implicitHeight: 24

    BoxLayout {
        width: row.width
        height: row.height
        spacing: 6

        // The tick area, 16 × 24; a click anywhere in it toggles the row.
        Item {
            id: tick_area
            objectName: "tickArea"
            BoxLayout.fixed_width: 16
            BoxLayout.fixed_height: 24

            TickBox {
                objectName: "tickBox"
                x: 1
                y: 5
                checked: row.checked
            }
            // The tick box's label slot: no text of its own, but a node a screen reader finds.
            Text {
                x: 21
                height: 24
                text: ""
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
            MouseArea {
                width: tick_area.width
                height: tick_area.height
                onClicked: row.toggled(!row.checked)
            }
        }
        CaptionLabel {
            objectName: "rowCaption"
            BoxLayout.fixed_width: 22
            text: row.caption
            color: row.checked ? Theme.scope_series_colour : Theme.theme_muted_colour
        }
        TextField {
            id: field
            objectName: "patternField"
            BoxLayout.fixed_width: 132
            BoxLayout.fixed_height: 24
            placeholder_text: "pattern"
            onEdited: (text) => row.edited(text)
        }
    }
}
