import QtQuick
import Kelvo

// The live log: one 19 px row per line (time, coloured core prefix, text). It follows the
// end while AppState.autoscroll is on.
Rectangle {
    id: log
    color: "#ffffff"
    border.color: "#9aa0a7"
    clip: true

    ListView {
        id: list
        objectName: "logList"
        anchors.fill: parent
        anchors.margins: 2
        model: AppState.log_rows
        boundsBehavior: Flickable.StopAtBounds
        delegate: Row {
            required property string time
            required property string prefix
            required property string text
            height: 19
            spacing: 0
            Text {
                text: parent.time.length > 0 ? parent.time + "  " : ""
                textFormat: Text.PlainText
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 13
                color: "#7a8088"
            }
            Text {
                text: parent.prefix
                textFormat: Text.PlainText
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 13
                color: "#1f6fd1"
            }
            Text {
                text: parent.text
                textFormat: Text.PlainText
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 13
                color: "#202428"
            }
        }
        onCountChanged: if (AppState.autoscroll) positionViewAtEnd()
        Connections {
            target: AppState
            function onAutoscrollChanged() { if (AppState.autoscroll) list.positionViewAtEnd() }
        }
    }
}
