pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Controls
import Kelvo
import Kelvo.Ui

// The scope page: the six Y patterns with their switches, the X pattern and the window
// length, the run and logging buttons, and one plot per series with its statistics. It only
// binds to AppState and raises its callbacks; the numbers are the controller's.
Item {
    id: page
    implicitWidth: 900
    implicitHeight: 560

    // One Y row: its switch and its pattern field, both bound to AppState by the instance.
    component PatternRow: Row {
        id: row
        property string name
        property string label
        property bool on
        property string pattern
        signal switched(bool on)
        signal edited(string text)
        spacing: 6

        Text {
            width: 22
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: row.label
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.weight: Font.DemiBold
        }
        Controls.Switch {
            id: toggle
            objectName: row.name + "Switch"
            height: 24
            checked: row.on
            Accessible.name: row.label
            onToggled: {
                row.switched(checked)
                // The user's toggle replaced the binding; AppState stays the source.
                checked = Qt.binding(() => row.on)
            }
        }
        TextField {
            objectName: row.name + "Pattern"
            width: 150
            height: 24
            text: row.pattern
            Accessible.name: row.label + " pattern"
            onEdited: (text) => row.edited(text)
        }
    }

    Column {
        id: controls
        objectName: "scopeControls"
        x: 10
        y: 10
        width: 260
        spacing: 6

        // Y1 to Y6: one row each, bound to that row's pattern and switch in AppState.
        Repeater {
            model: 6
            delegate: PatternRow {
                required property int index
                readonly property string key: "scope_y" + (index + 1)
                name: "scopeY" + (index + 1)
                label: "Y" + (index + 1)
                on: AppState[key + "_enabled"]
                pattern: AppState[key + "_pattern"]
                onSwitched: (on) => AppState[key + "_enabled"] = on
                onEdited: (text) => AppState[key + "_pattern"] = text
            }
        }

        Row {
            spacing: 6
            Text {
                width: 76
                height: 24
                verticalAlignment: Text.AlignVCenter
                text: "X"
                font.pixelSize: 10
                font.weight: Font.DemiBold
            }
            TextField {
                objectName: "scopeXField"
                width: 150
                height: 24
                text: AppState.scope_x_text
                Accessible.name: "X pattern"
                onEdited: (text) => AppState.scope_x_text = text
            }
        }
        Row {
            spacing: 6
            Text {
                width: 76
                height: 24
                verticalAlignment: Text.AlignVCenter
                text: "WINDOW"
                font.pixelSize: 10
                font.weight: Font.DemiBold
            }
            TextField {
                objectName: "scopeWindowField"
                width: 150
                height: 24
                text: AppState.scope_window_text
                Accessible.name: "WINDOW"
                onEdited: (text) => AppState.scope_window_text = text
            }
        }

        Row {
            spacing: 8
            PanelButton {
                objectName: "scopeRunButton"
                text: AppState.scope_running ? "STOP" : "RUN"
                lamp: true
                lamp_colour: AppState.scope_running ? Theme.lamp_red : Theme.lamp_green
                onClicked: AppState.scope_running ? AppState.stop_scope() : AppState.start_scope()
            }
            PanelButton {
                objectName: "scopeResetButton"
                text: "RESET AVG"
                onClicked: AppState.reset_scope_average()
            }
        }
        PanelButton {
            objectName: "scopeLoggingButton"
            text: AppState.scope_csv_logging ? "STOP LOGGING" : "START LOGGING"
            lamp: true
            lamp_lit: AppState.scope_running && AppState.scope_csv_logging
            lamp_colour: Theme.lamp_red
            onClicked: AppState.toggle_scope_csv()
        }
    }

    // The plots, one per series, with the five time labels under them.
    Flickable {
        id: plots
        objectName: "scopePlots"
        x: controls.x + controls.width + 12
        y: 10
        width: page.width - x - 10
        height: timeLabels.y - y - 4
        contentHeight: plotColumn.height
        clip: true

        Column {
            id: plotColumn
            width: plots.width
            spacing: 6

            Repeater {
                model: AppState.scope_series
                delegate: Row {
                    id: seriesRow
                    objectName: "scopeSeriesRow"
                    required property string pattern
                    required property string min_text
                    required property string max_text
                    required property string avg_text
                    required property int sample_count
                    required property string window_min_text
                    required property string window_max_text
                    required property var points
                    spacing: 8

                    Rectangle {
                        width: plotColumn.width - stats.width - 8
                        height: 130
                        color: "#ffffff"
                        border.color: "#9aa0a7"
                        radius: 2
                        ScopePlot {
                            objectName: "scopePlot"
                            anchors.fill: parent
                            anchors.margins: 2
                            points: seriesRow.points
                        }
                        Text {
                            x: 4; y: 3
                            text: seriesRow.window_max_text
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                        }
                        Text {
                            x: 4; y: parent.height - height - 3
                            text: seriesRow.window_min_text
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                        }
                    }
                    Column {
                        id: stats
                        width: 150
                        spacing: 2
                        Text {
                            objectName: "scopeSeriesPattern"
                            width: parent.width
                            elide: Text.ElideRight
                            text: seriesRow.pattern
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                        Text {
                            objectName: "scopeSeriesMin"
                            text: "MIN " + seriesRow.min_text
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                        }
                        Text {
                            objectName: "scopeSeriesMax"
                            text: "MAX " + seriesRow.max_text
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                        }
                        Text {
                            objectName: "scopeSeriesAvg"
                            text: "AVG " + seriesRow.avg_text
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                        }
                        Text {
                            objectName: "scopeSeriesCount"
                            text: "N " + seriesRow.sample_count
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                        }
                    }
                }
            }
        }
    }

    Row {
        id: timeLabels
        objectName: "scopeTimeLabels"
        x: plots.x
        y: page.height - height - 10
        width: plots.width - 158
        height: 14
        Repeater {
            model: AppState.scope_time_labels
            delegate: Text {
                objectName: "scopeTimeLabel"
                required property string display
                width: timeLabels.width / 5
                text: display
                textFormat: Text.PlainText
                font.pixelSize: 10
            }
        }
    }
}
