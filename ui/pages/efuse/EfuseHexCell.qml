import QtQuick
import Kelvo
import Kelvo.Ui

// One byte of the eFuse map: a 30 × 20 frame around a two-character input. The input shows
// the map's text for its byte until the user first types into it; from then on it shows what
// was typed, until the controller announces a new map (efuse_grid_counter), which puts the
// map's text back. Every edit is reported (efuse_cell_edited), and Enter, or leaving a cell
// whose text differs from the map, hands the text over (efuse_cell_committed). The cell keeps
// no map data: what becomes of a text is the controller's decision.
Rectangle {
    id: cell

    // The column, 0 to 15, from the row's repeater.
    required property int index
    // The row's place in the map; below 0 once the row is gone.
    property int row_index: -1
    property EfuseMapBytes bytes: null

    readonly property int efuse_cell_index: row_index * 16 + index
    readonly property string efuse_cell_text: bytes ? bytes.text_at(efuse_cell_index) : ""
    // The text as it stood after the user's last edit.
    property alias efuse_cell_last_edit: guard.last_edit
    // Set for good once the cell has shown a text that the input's own undo history does not
    // know (a put-back map text), so that undo cannot bring back stale text.
    readonly property alias efuse_cell_undo_blocked: guard.blocked
    readonly property alias text: input.text

    BoxLayout.fixed_width: 30
    BoxLayout.fixed_height: 20
    BoxLayout.horizontal_stretch: 1
    BoxLayout.vertical_stretch: 1

    color: efuse_cell_text === "" ? Theme.efuse_cell_empty : Theme.theme_field_background
    border.width: 1
    border.color: input.activeFocus ? Theme.efuse_cell_focus_border : Theme.theme_frame_colour

    // A cell whose row is already gone raises nothing: its byte index would be wrong.
    function commit() {
        if (row_index >= 0)
            AppState.efuse_cell_committed(efuse_cell_index, input.text)
    }

    SystemPalette {
        id: palette
    }

    TextInput {
        id: input
        objectName: "efuseCellInput"
        x: 3
        width: 24
        height: 20
        text: cell.efuse_cell_text
        enabled: !AppState.efuse_busy
        selectByMouse: true
        clip: true
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        font.family: Theme.mono_family
        font.pixelSize: Theme.text_size
        // "FF" (or "ff") is the byte of a fuse never burnt: it is shown in the quiet colour.
        color: text === "FF" || text === "ff" ? Theme.theme_field_text_readonly : Theme.theme_text_colour
        selectionColor: palette.highlight
        selectedTextColor: palette.base
        Accessible.role: Accessible.EditableText
        Accessible.readOnly: false

        UndoGuard {
            id: guard
            text: input.text
        }
        Keys.onPressed: (event) => {
            if (guard.swallows(event))
                event.accepted = true
        }
        onTextEdited: {
            guard.last_edit = text
            // A byte is two characters: a third puts the map's text back. Either way the
            // assignment ends the input's following of the map text.
            text = TextClusters.count(text) >= 3 ? cell.efuse_cell_text : text
            if (cell.row_index >= 0)
                AppState.efuse_cell_edited(cell.efuse_cell_index, text)
        }
        onAccepted: cell.commit()
        onActiveFocusChanged: {
            if (!activeFocus && text !== cell.efuse_cell_text)
                cell.commit()
        }
    }

    // A new map replaces whatever was typed, silently.
    Connections {
        target: AppState
        function onEfuse_grid_counterChanged() { input.text = cell.efuse_cell_text }
    }
}
