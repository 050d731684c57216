import QtQuick
import Kelvo
import Kelvo.Ui

// The "WiFi Debug" card: the DIG margin and the EDCCA mode with their buttons, the DBG
// margin with the button that starts and stops the false-alarm monitor and its interval,
// the two false-alarm read-outs, and power save. Choosing an EDCCA mode sends nothing; its
// button does. While the monitor runs, its margin and interval cannot be edited.
PagePanel {
    id: panel
    caption: "WiFi Debug"
    // The height of the margin and interval fields and of the two false-alarm read-outs.
    readonly property int field_height: 24

    BoxLayout {
        objectName: "digMarginRow"
        spacing: 6
        TextField {
            objectName: "digMarginField"
            BoxLayout.fixed_width: 70
            BoxLayout.fixed_height: panel.field_height
            placeholder_text: "0x00-3c"
            text: AppState.dig_margin_text
            onEdited: (text) => AppState.dig_margin_text = text
        }
        PageButton {
            objectName: "digMarginButton"
            text: "DIG_MARGIN"
            onClicked: AppState.set_dig_margin()
        }
        Item {
            BoxLayout.minimum_width: 0
            BoxLayout.horizontal_stretch: 1
        }
        ComboField {
            id: edccaField
            objectName: "edccaField"
            BoxLayout.minimum_width: 48
            BoxLayout.maximum_width: 56
            BoxLayout.horizontal_stretch: 1
            BoxLayout.fixed_height: 22
            model: AppState.edcca_list
            onPicked: (index) => AppState.edcca_index = index
        }
        Binding {
            target: edccaField
            property: "current_index"
            value: AppState.edcca_index
        }
        PageButton {
            objectName: "edccaButton"
            text: "EDCCA"
            onClicked: AppState.set_edcca()
        }
    }

    BoxLayout {
        objectName: "dbgRow"
        spacing: 6
        TextField {
            objectName: "dbgMarginField"
            BoxLayout.fixed_width: 70
            BoxLayout.fixed_height: panel.field_height
            placeholder_text: "0x00-ff"
            read_only: AppState.dbg_running
            text: AppState.dbg_margin_text
            onEdited: (text) => AppState.dbg_margin_text = text
        }
        // Green, with its lamp, while the monitor runs.
        PageButton {
            objectName: "dbgButton"
            text: AppState.dbg_running ? "DBG (on)" : "DBG"
            accent: AppState.dbg_running
            lamp: AppState.dbg_running
            onClicked: AppState.set_dbg_margin()
        }
        Item {
            objectName: "dbgSpacer"
            BoxLayout.minimum_width: 0
            BoxLayout.horizontal_stretch: 1
            BoxLayout.minimum_height: 0
            BoxLayout.vertical_stretch: 1
        }
        FieldLabel {
            objectName: "faEveryText"
            BoxLayout.fixed_width: 38
            text: "every"
        }
        TextField {
            objectName: "faIntervalField"
            BoxLayout.fixed_width: 40
            BoxLayout.fixed_height: panel.field_height
            read_only: AppState.dbg_running
            text: AppState.fa_interval_text
            onEdited: (text) => AppState.fa_interval_text = text
        }
        FieldLabel {
            BoxLayout.fixed_width: 10
            text: "s"
        }
    }

    // The monitor's read-outs: the counters averaged over the last interval.
    BoxLayout {
        objectName: "faSummaryPanel"
        spacing: 6
        FieldLabel {
            BoxLayout.fixed_width: 52
            text: "CCK FA:"
        }
        TextField {
            objectName: "cckFaText"
            BoxLayout.minimum_width: 0
            BoxLayout.preferred_width: 0
            BoxLayout.horizontal_stretch: 1
            BoxLayout.fixed_height: panel.field_height
            read_only: true
            text: AppState.cck_fa_text
        }
        FieldLabel {
            BoxLayout.fixed_width: 60
            text: "OFDM FA:"
        }
        TextField {
            objectName: "ofdmFaText"
            BoxLayout.minimum_width: 0
            BoxLayout.preferred_width: 0
            BoxLayout.horizontal_stretch: 1
            BoxLayout.fixed_height: panel.field_height
            read_only: true
            text: AppState.ofdm_fa_text
        }
    }

    BoxLayout {
        objectName: "powerSaveRow"
        spacing: 6
        FieldLabel {
            BoxLayout.fixed_width: 80
            text: "Power Save:"
        }
        PageButton {
            objectName: "powerSaveEnableButton"
            text: "Enable"
            onClicked: AppState.set_power_save(true)
        }
        PageButton {
            objectName: "powerSaveDisableButton"
            text: "Disable"
            onClicked: AppState.set_power_save(false)
        }
        Item {
            BoxLayout.minimum_width: 0
            BoxLayout.horizontal_stretch: 1
        }
    }
}
