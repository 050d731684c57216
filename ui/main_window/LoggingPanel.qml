import QtQuick
import Kelvo
import Kelvo.Ui

// LOGGING: START / STOP of the serial log file and OPEN DIR, which shows the log folder.
BoxLayout {
    objectName: "loggingPanel"
    orientation: Qt.Vertical
    spacing: 4

    CaptionLabel {
        BoxLayout.fixed_height: 18
        text: "LOGGING"
    }
    BoxLayout {
        orientation: Qt.Vertical
        spacing: 6
        PanelButton {
            objectName: "loggingButton"
            BoxLayout.fixed_height: 50
            text: AppState.logging ? "STOP" : "START"
            lamp: true
            lamp_colour: AppState.logging ? Theme.lamp_red : Theme.lamp_green
            onClicked: AppState.toggle_logging()
        }
        PanelButton {
            objectName: "openDirButton"
            BoxLayout.fixed_height: 22
            text: "OPEN DIR"
            onClicked: AppState.open_log_dir()
        }
    }
}
