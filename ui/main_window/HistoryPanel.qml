pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Kelvo
import Kelvo.Ui

// The HISTORY panel: the distinct commands sent (and loaded), most recent last. A press
// selects (Ctrl toggles, Shift selects the range from the anchor), a double click re-sends,
// DELETE removes the highlighted rows. The controller owns the list and the highlight; the
// panel only shows `history_rows` with the flags of `history_selection`.
Item {
    id: panel
    implicitWidth: 200
    implicitHeight: 100

    readonly property bool day: AppState.day_theme
    readonly property var flags: AppState.history_selection
    // Bumped on every change of the flags model, so that the rows read their flag again.
    property int flags_revision: 0

    function selected_at(row) {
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
        id: column
        width: panel.width
        height: panel.height
        orientation: Qt.Vertical
        spacing: 4

        BoxLayout {
            BoxLayout.fixed_height: 18
            CaptionLabel {
                BoxLayout.horizontal_stretch: 1
                BoxLayout.minimum_width: 0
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
        FramedPanel {
            BoxLayout.vertical_stretch: 1
            BoxLayout.minimum_height: 0

            ListView {
                id: list
                objectName: "historyList"
                anchors.fill: parent
                model: AppState.history_rows
                spacing: 1
                topMargin: 3
                bottomMargin: 3
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string display
                    readonly property bool selected: panel.flags_revision >= 0 && panel.selected_at(index)
                    readonly property bool hovered: area.containsMouse

                    x: 3
                    width: list.width - 6
                    height: 19
                    radius: 2
                    color: selected ? (panel.day ? "#bfe3cc" : "#1d5a3a")
                                    : hovered ? (panel.day ? "#dcefe2" : "#134028") : "transparent"

                    Text {
                        x: 6
                        width: Math.max(row.width - 14, 0)
                        height: row.height
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        text: row.display
                        textFormat: Text.PlainText
                        font.family: panel.day ? "Segoe UI" : "Segoe UI Semibold"
                        font.pixelSize: 12
                        font.weight: panel.day ? Font.Normal : Font.DemiBold
                        color: panel.day ? "#000000"
                                         : row.selected ? "#eafff1" : row.hovered ? "#c8ffdc" : "#5ccc8c"
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.LeftButton
                        onPressed: (mouse) => AppState.history_select(row.index,
                                                                      (mouse.modifiers & Qt.ControlModifier) !== 0,
                                                                      (mouse.modifiers & Qt.ShiftModifier) !== 0)
                        onDoubleClicked: AppState.history_resend(row.index)
                    }
                }
            }
        }
    }
}
