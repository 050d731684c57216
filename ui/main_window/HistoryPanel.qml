pragma ComponentBehavior: Bound
import QtQuick
import Kelvo
import Kelvo.Ui

// The HISTORY panel: the distinct commands sent (and loaded), most recent last. A press
// selects (Ctrl toggles, Shift selects the range from the anchor), a double click re-sends,
// DELETE removes the highlighted rows. The controller owns the list and the highlight; the
// panel only shows `history_rows` with the flags of `history_selection`.
BoxLayout {
    id: panel
    objectName: "historyPanel"
    orientation: Qt.Vertical
    spacing: 4

    readonly property var flags: AppState.history_selection
    // Bumped on every change of the flags model, so that the rows read their flag again.
    property int flags_revision: 0

    function selected_at(row: int): bool {
        if (!flags || row < 0 || row >= flags.rowCount())
            return false
        return flags.data(flags.index(row, 0), Qt.UserRole + 1) === true
    }

    Connections {
        target: panel.flags
        ignoreUnknownSignals: true
        function onDataChanged() { ++panel.flags_revision }
        function onModelReset() { ++panel.flags_revision }
        function onRowsInserted() { ++panel.flags_revision }
        function onRowsRemoved() { ++panel.flags_revision }
    }
    onFlagsChanged: ++flags_revision

    BoxLayout {
        objectName: "historyHeader"
        BoxLayout.fixed_height: 18
        CaptionLabel {
            objectName: "historyCaption"
            BoxLayout.horizontal_stretch: 1
            text: "HISTORY"
        }
        PanelButton {
            objectName: "historyDeleteButton"
            BoxLayout.minimum_width: 64
            BoxLayout.fixed_height: 18
            text: "DELETE"
            onClicked: AppState.history_delete_clicked()
        }
    }
    SunkenList {
        id: screen
        objectName: "historyFrame"
        BoxLayout.vertical_stretch: 1
        BoxLayout.minimum_height: 0
        view.objectName: "historyList"
        padding: 3
        spacing: 1
        model: AppState.history_rows
        delegate: HistoryRow {
            x: screen.padding
            width: screen.row_width
            selected: panel.flags_revision >= 0 && panel.selected_at(index)
        }
    }
}
