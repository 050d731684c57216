import QtQuick
import Kelvo
import Kelvo.Ui

// The status line: the connection lamp and text, the last status message, the auto-scroll
// state (a click pauses or resumes following the end) and the line counter.
Rectangle {
    id: status
    objectName: "statusLine"
    color: Theme.pick("#DDE1E5", "#232428")
    radius: 3
    border.color: Theme.theme_frame_colour

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: 16
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 9; height: 9; radius: 4.5
            color: AppState.connected ? Theme.theme_led_on_colour : Theme.theme_led_red_colour
        }
        Text {
            objectName: "connectionText"
            text: AppState.connection_text
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.theme_label_colour
        }
        Text {
            objectName: "statusText"
            text: AppState.status_text
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.theme_label_colour
        }
        Text {
            objectName: "autoscrollText"
            text: AppState.autoscroll_text
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.theme_label_colour
            MouseArea { anchors.fill: parent; onClicked: AppState.toggle_autoscroll() }
        }
        Text {
            objectName: "lineCount"
            text: AppState.line_count + " / " + AppState.row_count
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.theme_label_colour
        }
    }
}
