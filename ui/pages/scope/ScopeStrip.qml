pragma ComponentBehavior: Bound
import QtQuick
import Kelvo
import Kelvo.Ui

// The scope's controls strip, a card without a caption, 112 high: the six Y rows in two
// columns, a groove, then the X pattern and window fields over the RUN/STOP, RESET AVG and
// START/STOP LOGGING buttons. It shows AppState and raises its callbacks; the checks are the
// controller's.
Card {
    id: strip
    implicitHeight: 112
    implicitWidth: row.minimum_width

    // One Y row, bound both ways to its enable flag and pattern in AppState.
    component PatternRow: ScopePatternInput {
        required property int modelData
        readonly property string key: "scope_y" + (modelData + 1)
        objectName: "scopeY" + (modelData + 1)
        caption: "Y" + (modelData + 1)
        checked: AppState[key + "_enabled"]
        text: AppState[key + "_pattern"]
        onToggled: (checked) => AppState[key + "_enabled"] = checked
        onEdited: (text) => AppState[key + "_pattern"] = text
        BoxLayout.fixed_width: 182
        BoxLayout.fixed_height: 24
    }

    BoxLayout {
        id: row
        width: strip.width
        height: strip.height
        left_margin: 14
        right_margin: 10
        top_margin: 10
        bottom_margin: 10
        spacing: 24
        alignment: BoxLayout.Start

        BoxLayout {
            objectName: "scopeYColumn1"
            orientation: Qt.Vertical
            spacing: 4
            alignment: BoxLayout.Start
            Repeater {
                model: [0, 1, 2]
                delegate: PatternRow {}
            }
        }
        BoxLayout {
            objectName: "scopeYColumn2"
            orientation: Qt.Vertical
            spacing: 4
            alignment: BoxLayout.Start
            Repeater {
                model: [3, 4, 5]
                delegate: PatternRow {}
            }
        }
        // The groove between the Y rows and the X block: a dark line and a light one.
        Item {
            objectName: "scopeGroove"
            BoxLayout.fixed_width: 2
            Rectangle {
                width: 1
                height: 92
                color: Theme.groove_dark
            }
            Rectangle {
                x: 1
                width: 1
                height: 92
                color: Theme.groove_light
            }
        }
        BoxLayout {
            objectName: "scopeXBlock"
            orientation: Qt.Vertical
            spacing: 6
            alignment: BoxLayout.Start
            BoxLayout.fixed_width: 310

            BoxLayout {
                objectName: "scopeFieldsRow"
                spacing: 8
                alignment: BoxLayout.Start
                BoxLayout.fixed_height: 24

                CaptionLabel {
                    objectName: "scopeXCaption"
                    text: "X"
                }
                TextField {
                    objectName: "scopeXField"
                    BoxLayout.fixed_width: 90
                    BoxLayout.fixed_height: 24
                    placeholder_text: "time"
                    enabled: !AppState.scope_running
                    text: AppState.scope_x_text
                    onEdited: (text) => AppState.scope_x_text = text
                }
                CaptionLabel {
                    objectName: "scopeWindowCaption"
                    // The window counts seconds on the time axis, X units with an X pattern.
                    text: AppState.scope_x_text === "" ? "X SAMPLES (S)" : "X SAMPLES"
                }
                TextField {
                    objectName: "scopeWindowField"
                    BoxLayout.fixed_width: 64
                    BoxLayout.fixed_height: 24
                    enabled: !AppState.scope_running
                    text: AppState.scope_window_text
                    onEdited: (text) => AppState.scope_window_text = text
                }
            }
            BoxLayout {
                objectName: "scopeButtonsRow"
                spacing: 6
                alignment: BoxLayout.Start

                PanelButton {
                    objectName: "scopeRunButton"
                    BoxLayout.minimum_width: 76
                    BoxLayout.fixed_height: 24
                    text: AppState.scope_running ? "STOP" : "RUN"
                    lamp: true
                    lamp_colour: AppState.scope_running ? Theme.lamp_red : Theme.lamp_green
                    onClicked: AppState.scope_running ? AppState.stop_scope() : AppState.start_scope()
                }
                PanelButton {
                    objectName: "scopeResetButton"
                    BoxLayout.minimum_width: 86
                    BoxLayout.fixed_height: 24
                    text: "RESET AVG"
                    onClicked: AppState.reset_scope_average()
                }
                // Logging needs a running scope: while it is stopped the button looks disabled
                // and a click raises nothing.
                PanelButton {
                    objectName: "scopeLoggingButton"
                    BoxLayout.minimum_width: 130
                    BoxLayout.fixed_height: 24
                    enabled: AppState.scope_running
                    text: AppState.scope_csv_logging ? "STOP LOGGING" : "START LOGGING"
                    lamp: true
                    lamp_lit: AppState.scope_running && AppState.scope_csv_logging
                    lamp_colour: Theme.lamp_red
                    onClicked: AppState.toggle_scope_csv()
                }
            }
        }
        Item {
            objectName: "scopeFiller"
            BoxLayout.horizontal_stretch: 1
        }
    }
}
