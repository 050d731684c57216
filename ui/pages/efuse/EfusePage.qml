import QtQuick
import Kelvo
import Kelvo.Ui

// The eFuse side page: reading and programming the chip's fuses ("Read/PG Efuse"), the map
// file ("Load/Save Mapfile") and the map table ("Table"), over a help text. The page only
// shows AppState and raises its callbacks; the map itself is drawn by the map view in the
// main area. Nothing can act while the chip has no map; while a read or program runs only
// Save and Browse can, and the map-file field stays editable whatever happens.
BoxLayout {
    id: page
    objectName: "efusePage"

    // The width of each control of the four two-control rows and the gap between them, given
    // by the window; without a width the controls share their rows.
    property real button_width: 0
    property real button_gap: 6

    readonly property bool efuse_action_enabled: AppState.efuse_available && !AppState.efuse_busy
    readonly property string efuse_help_text: !AppState.efuse_available
                                              ? "This chip has no eFuse map."
                                              : AppState.efuse_status_text === ""
                                                ? "The map grid is shown on the left (EFUSE page). Program writes OTP on the board; it can't be undone."
                                                : AppState.efuse_status_text

    // The page's own constraint as the side page sizes it. A layout pass re-announces the
    // constraint even when it stays the same; these follow only real changes, so the side
    // page binding them sees no loop.
    readonly property real page_minimum_width: minimum_width
    readonly property real page_height: preferred_height

    orientation: Qt.Vertical
    spacing: 6

    PagePanel {
        objectName: "efuseReadPanel"
        caption: "Read/PG Efuse"

        ButtonRow {
            objectName: "efuseReadRow"
            button_width: page.button_width
            button_gap: page.button_gap
            // Green-framed, with its lamp lit, whenever a read can start.
            PageButton {
                objectName: "efuseReadButton"
                preferred_width: page.button_width
                text: "Read"
                enabled: page.efuse_action_enabled
                accent: page.efuse_action_enabled
                lamp: true
                lamp_lit: page.efuse_action_enabled
                onClicked: AppState.efuse_read()
            }
            PageButton {
                objectName: "efuseProgramButton"
                preferred_width: page.button_width
                text: "Program"
                enabled: page.efuse_action_enabled
                onClicked: AppState.efuse_program()
            }
        }
    }

    PagePanel {
        objectName: "efuseMapFilePanel"
        caption: "Load/Save Mapfile"

        ButtonRow {
            objectName: "efusePathRow"
            button_width: page.button_width
            button_gap: page.button_gap
            TextField {
                objectName: "efuseMapPathField"
                BoxLayout.minimum_width: 0
                BoxLayout.preferred_width: page.button_width
                BoxLayout.horizontal_stretch: 1
                BoxLayout.fixed_height: 24
                text: AppState.efuse_map_path
                onEdited: (text) => AppState.efuse_map_path = text
            }
            PageButton {
                objectName: "efuseBrowseButton"
                preferred_width: page.button_width
                text: "Browse"
                onClicked: AppState.efuse_browse_map()
            }
        }
        ButtonRow {
            objectName: "efuseLoadSaveRow"
            button_width: page.button_width
            button_gap: page.button_gap
            PageButton {
                objectName: "efuseLoadButton"
                preferred_width: page.button_width
                text: "Load"
                enabled: page.efuse_action_enabled
                onClicked: AppState.efuse_load_map()
            }
            // Saving what the grid holds is harmless while a read or program runs.
            PageButton {
                objectName: "efuseSaveButton"
                preferred_width: page.button_width
                text: "Save"
                enabled: AppState.efuse_available
                onClicked: AppState.efuse_save_map()
            }
        }
    }

    PagePanel {
        objectName: "efuseTablePanel"
        caption: "Table"

        ButtonRow {
            objectName: "efuseTableRow"
            button_width: page.button_width
            button_gap: page.button_gap
            PageButton {
                objectName: "efuseDefaultButton"
                preferred_width: page.button_width
                text: "Default"
                enabled: page.efuse_action_enabled
                onClicked: AppState.efuse_default()
            }
            PageButton {
                objectName: "efuseClearButton"
                preferred_width: page.button_width
                text: "Clear"
                enabled: page.efuse_action_enabled
                onClicked: AppState.efuse_clear()
            }
        }
    }

    // Wraps at the page's width: it never widens the side page.
    Text {
        objectName: "efuseHelpText"
        BoxLayout.minimum_width: 0
        text: page.efuse_help_text
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.family: Theme.fixed_family
        font.pixelSize: Theme.detail_size
        font.weight: Font.Normal
        color: Theme.theme_muted_colour
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
