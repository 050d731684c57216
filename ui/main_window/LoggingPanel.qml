import QtQuick
import Kelvo
import Kelvo.Ui

// LOGGING: START / STOP of the serial log file and OPEN DIR, which shows the log folder. The
// dot by the title glows green while a log file is written, red while not; the button's lamp
// is the other way round, red on the button that stops.
BoxLayout {
    objectName: "loggingPanel"
    orientation: Qt.Vertical
    spacing: 4

    BoxLayout {
        objectName: "loggingTitleRow"
        BoxLayout.fixed_height: 18
        spacing: 6
        alignment: BoxLayout.Start
        CaptionLabel {
            objectName: "loggingCaption"
            text: "LOGGING"
        }
        StatusDot {
            objectName: "loggingDot"
            BoxLayout.fixed_width: 8
            diameter: 8
            colour: AppState.logging ? Theme.lamp_green : Theme.lamp_red
        }
    }
    BoxLayout {
        objectName: "loggingButtons"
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
