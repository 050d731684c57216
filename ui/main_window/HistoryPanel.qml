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
    property int flagsRevision: 0

    function selectedAt(row) {
        if (!flags || row < 0 || row >= flags.rowCount())
            return false
        return flags.data(flags.index(row, 0), Qt.UserRole + 1) === true
    }

    Connections {
        target: panel.flags
        ignoreUnknownSignals: true
        function onDataChanged() { ++panel.flagsRevision }
        function onModelReset() { ++panel.flagsRevision }
        function onRowsInserted() { ++panel.flagsRevision }
        function onRowsRemoved() { ++panel.flagsRevision }
    }
    onFlagsChanged: ++flagsRevision

    Item {
        id: header
        width: parent.width
        height: 18
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "HISTORY"
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
            color: panel.day ? "#33373d" : "#9fdcb8"
        }
        PanelButton {
            objectName: "historyDeleteButton"
            anchors.right: parent.right
            height: 18
            text: "DELETE"
            onClicked: AppState.history_delete_clicked()
        }
    }

    // Sunken frame: bevel, ring, screen.
    Rectangle {
        id: outerFrame
        y: header.height + 4
        width: parent.width
        height: Math.max(parent.height - y, 0)
        radius: 4
        gradient: Gradient {
            GradientStop { position: 0; color: panel.day ? "#9a9fa6" : "#17181a" }
            GradientStop { position: 1; color: panel.day ? "#ffffff" : "#6b6f76" }
        }
        Rectangle {
            id: innerFrame
            x: 1
            y: 1
            width: Math.max(parent.width - 2, 0)
            height: Math.max(parent.height - 2, 0)
            radius: 3
            color: panel.day ? "#7d8a82" : "#020403"
            Rectangle {
                id: screen
                x: 2
                y: 2
                width: Math.max(parent.width - 4, 0)
                height: Math.max(parent.height - 4, 0)
                radius: 2
                color: panel.day ? "#f7faf7" : "#081710"
                clip: true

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
                        readonly property bool selected: panel.flagsRevision >= 0 && panel.selectedAt(index)
                        readonly property bool hovered: area.containsMouse

                        x: 3
                        width: ListView.view.width - 6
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
}
