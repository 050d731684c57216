pragma ComponentBehavior: Bound
import QtQuick
import Kelvo
import Kelvo.Ui

// Eight bit cells side by side, `first_bit` on the left and the seven below it after, the
// group centred in its row.
BoxLayout {
    id: group

    property int first_bit: 31
    // The size of every value box of the group.
    property real cell_width: 24
    property real cell_height: 22
    // The register's flags, bit 31 first. Any count other than 32 shows every bit clear.
    property var bits: []

    spacing: 2
    alignment: BoxLayout.Center

    Repeater {
        model: 8
        RegisterBitCell {
            required property int index
            bit: group.first_bit - index
            box_width: group.cell_width
            box_height: group.cell_height
            is_set: group.bits.length === 32 && group.bits[31 - bit] === true
        }
    }
}
