pragma ComponentBehavior: Bound
import QtQuick
import Kelvo
import Kelvo.Ui

// One row of the eFuse map: its address ("0x10") in a 52 px column, then its 16 bytes, each
// 30 px wide 2 px apart, so that byte column i starts at 54 + 32 × i like its column label;
// the rest of the width stays empty.
BoxLayout {
    id: row
    objectName: "efuseRow"

    // From the grid's repeater over AppState.efuse_row_labels.
    required property int index
    required property string display
    property EfuseMapBytes bytes: null

    spacing: 2

    Text {
        objectName: "efuseRowLabel"
        BoxLayout.fixed_width: 52
        text: row.display
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.mono_family
        font.pixelSize: Theme.text_size
        color: Theme.theme_muted_colour
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Repeater {
        model: 16
        EfuseHexCell {
            objectName: "efuseCell"
            row_index: row.index
            bytes: row.bytes
        }
    }
    Item {
        BoxLayout.minimum_width: 0
        BoxLayout.preferred_width: 0
        BoxLayout.horizontal_stretch: 1
    }
}
