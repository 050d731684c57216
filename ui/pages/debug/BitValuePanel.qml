import QtQuick
import QtQml.Models
import Kelvo
import Kelvo.Ui

// The "Bit Value" card: the 32 bits of the register value in four rows of eight, bit 31 at
// the top left. A click on a bit asks the controller to flip it in the value.
PagePanel {
    id: panel
    caption: "Bit Value"

    // The flags in model order (bit 31 first), as many as the model has rows.
    property int flags_revision: 0
    readonly property var bits: {
        flags_revision
        const out = []
        for (let row = 0; row < flags.count; ++row) {
            const flag = flags.objectAt(row) as RegisterBitFlag
            out.push(flag !== null && flag.value)
        }
        return out
    }

    Instantiator {
        id: flags
        model: AppState.reg_bits
        delegate: RegisterBitFlag {}
        onObjectAdded: panel.flags_revision++
        onObjectRemoved: panel.flags_revision++
    }

    RegisterBitGroup {
        objectName: "bitGroup31"
        first_bit: 31
        bits: panel.bits
    }
    RegisterBitGroup {
        objectName: "bitGroup23"
        first_bit: 23
        bits: panel.bits
    }
    RegisterBitGroup {
        objectName: "bitGroup15"
        first_bit: 15
        bits: panel.bits
    }
    RegisterBitGroup {
        objectName: "bitGroup7"
        first_bit: 7
        bits: panel.bits
    }
}
