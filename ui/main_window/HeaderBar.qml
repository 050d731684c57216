import QtQuick
import Kelvo
import Kelvo.Ui

// The header bar, which is also the window's title bar: the title, and the minimise,
// maximise and close buttons. Dragging it moves the window; a double click maximises.
Rectangle {
    id: header
    objectName: "titleBar"
    implicitHeight: 34
    color: Theme.pick("#DDE1E5", "#232428")

    MouseArea {
        objectName: "titleDragArea"
        anchors.fill: parent
        onPressed: AppState.title_bar_drag()
        onDoubleClicked: AppState.maximize_clicked()
    }
    Text {
        x: 10
        height: header.height
        verticalAlignment: Text.AlignVCenter
        text: AppState.window_title
        textFormat: Text.PlainText
        font.family: Theme.fixed_family
        font.pixelSize: 12
        font.weight: 600
        color: Theme.theme_label_colour
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        PanelButton {
            objectName: "minimizeButton"
            text: "\u2013"
            onClicked: AppState.minimize_clicked()
        }
        PanelButton {
            objectName: "maximizeButton"
            text: "\u25A1"
            onClicked: AppState.maximize_clicked()
        }
        PanelButton {
            objectName: "closeButton"
            text: "\u2715"
            onClicked: AppState.close_clicked()
        }
    }
}
