import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Kelvo
import Kelvo.Ui

// The main window: the live log, the serial settings, logging, the command line and the
// status line. It binds to AppState and raises its callbacks; it never touches the port.
Window {
    id: window
    width: 1172
    height: 614
    minimumWidth: 1172
    minimumHeight: 614
    visible: true
    title: AppState.window_title
    color: "#e9ecef"

    Component.onCompleted: AppState.dark_mode_row_visible = true

    // The port list follows the machine's ports once a second.
    Timer {
        interval: 1000
        running: true
        repeat: true
        onTriggered: AppState.refresh_ports()
    }

    Row {
        id: topBar
        x: 10; y: 8
        spacing: 10
        ChoiceField {
            id: chipField
            objectName: "chipField"
            caption: "CHIP"
            model: AppState.chip_list
            currentIndex: AppState.chip_index
            onPicked: (index) => { AppState.chip_index = index; AppState.chip_selected(index) }
        }
    }

    LogList {
        id: logList
        x: 10
        y: topBar.y + 34
        width: parent.width - sidePanel.width - 30
        height: cmdRow.y - y - 8
    }

    Column {
        id: sidePanel
        objectName: "sidePanel"
        x: parent.width - width - 10
        y: logList.y
        width: 240
        spacing: 6

        Text { text: "SERIAL SETTINGS"; font.pixelSize: 10; font.weight: Font.DemiBold }
        ChoiceField {
            objectName: "portField"
            caption: "PORT"
            model: AppState.port_labels
            currentIndex: AppState.port_index
            box.width: 160
            onPicked: (index) => AppState.port_index = index
        }
        ChoiceField {
            id: baudField
            objectName: "baudField"
            caption: "BAUD"
            model: AppState.baud_list
            editable: true
            currentIndex: AppState.baud_index
            box.width: 160
            onPicked: (index) => { AppState.baud_index = index; AppState.baud_text = box.textAt(index) }
            Binding { target: baudField.box; property: "editText"; value: AppState.baud_text }
            Connections {
                target: baudField.box.contentItem
                ignoreUnknownSignals: true
                function onTextEdited() { AppState.baud_text = baudField.box.editText }
            }
        }
        ChoiceField {
            caption: "DATA"
            model: AppState.data_bits_list
            currentIndex: AppState.data_bits_index
            box.width: 160
            onPicked: (index) => AppState.data_bits_index = index
        }
        ChoiceField {
            caption: "PARITY"
            model: AppState.parity_list
            currentIndex: AppState.parity_index
            box.width: 160
            onPicked: (index) => AppState.parity_index = index
        }
        ChoiceField {
            caption: "STOP"
            model: AppState.stop_bits_list
            currentIndex: AppState.stop_bits_index
            box.width: 160
            onPicked: (index) => AppState.stop_bits_index = index
        }
        ChoiceField {
            caption: "ENCODING"
            model: AppState.encoding_list
            currentIndex: AppState.encoding_index
            box.width: 160
            onPicked: (index) => { AppState.encoding_index = index; AppState.encoding_selected(index) }
        }
        Row {
            spacing: 8
            PanelButton {
                objectName: "openButton"
                text: AppState.connected ? "CLOSE" : "OPEN"
                lit: AppState.connected
                onClicked: AppState.connected ? AppState.port_close_clicked() : AppState.port_open_clicked()
            }
            CheckBox {
                text: "CLOSE ON DOWNLOAD"
                font.pixelSize: 10
                checked: AppState.close_on_download
                onClicked: {
                    AppState.close_on_download = !AppState.close_on_download
                    AppState.close_on_download_changed(AppState.close_on_download)
                }
            }
        }

        Text { text: "LOGGING"; font.pixelSize: 10; font.weight: Font.DemiBold }
        Row {
            spacing: 8
            PanelButton {
                objectName: "loggingButton"
                text: AppState.logging ? "STOP" : "START"
                lit: AppState.logging
                onClicked: AppState.toggle_logging()
            }
            PanelButton {
                objectName: "openDirButton"
                text: "OPEN DIR"
                onClicked: AppState.open_log_dir()
            }
        }

        Text { text: "TAG FILTER"; font.pixelSize: 10; font.weight: Font.DemiBold }
        Repeater {
            model: AppState.tag_filter_rows
            delegate: CheckBox {
                required property int index
                required property string name
                required property bool enabled
                text: name
                checked: enabled
                font.pixelSize: 10
                onClicked: AppState.tag_filter_toggled(index)
            }
        }
    }

    Row {
        id: cmdRow
        x: 10
        y: statusLine.y - height - 6
        spacing: 6
        Text {
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: "CMD"
            font.pixelSize: 10
            font.weight: Font.DemiBold
        }
        TextField {
            id: cmdField
            objectName: "cmdField"
            width: logList.width - 40
            height: 24
            font.family: "DejaVu Sans Mono"
            font.pixelSize: 12
            text: AppState.command_text
            onTextEdited: AppState.command_text = text
            Accessible.name: "CMD"
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_C && (event.modifiers & Qt.ControlModifier)) {
                    AppState.send_ctrl_c(); event.accepted = true
                } else if (event.key === Qt.Key_Escape) {
                    AppState.send_escape(); event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    AppState.send_command(); event.accepted = true
                }
            }
        }
    }

    Rectangle {
        id: statusLine
        x: 0
        y: parent.height - height
        width: parent.width
        height: 26
        color: "#dde1e5"
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 10
            spacing: 16
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 9; height: 9; radius: 4.5
                color: AppState.connected ? "#14c45a" : "#e5322d"
            }
            Text {
                objectName: "connectionText"
                text: AppState.connection_text
                textFormat: Text.PlainText
                font.pixelSize: 11
            }
            Text {
                objectName: "statusText"
                text: AppState.status_text
                textFormat: Text.PlainText
                font.pixelSize: 11
            }
            Text {
                objectName: "autoscrollText"
                text: AppState.autoscroll_text
                textFormat: Text.PlainText
                font.pixelSize: 11
                MouseArea { anchors.fill: parent; onClicked: AppState.toggle_autoscroll() }
            }
            Text {
                objectName: "lineCount"
                text: AppState.line_count + " / " + AppState.row_count
                textFormat: Text.PlainText
                font.pixelSize: 11
            }
        }
    }

    // File dialogs asked for by the controller.
    FileDialog {
        id: saveDialog
        property int request: 0
        fileMode: FileDialog.SaveFile
        onAccepted: Desktop.answer_path(request, selectedFile.toString())
        onRejected: Desktop.answer_path(request, "")
    }
    FileDialog {
        id: openDialog
        property int request: 0
        fileMode: FileDialog.OpenFile
        onAccepted: Desktop.answer_path(request, selectedFile.toString())
        onRejected: Desktop.answer_path(request, "")
    }
    Connections {
        target: Desktop
        function onSaveFileRequested(request, filters, proposedName) {
            saveDialog.request = request
            saveDialog.nameFilters = filters
            saveDialog.selectedFile = saveDialog.currentFolder + "/" + proposedName
            saveDialog.open()
        }
        function onOpenFileRequested(request, filters) {
            openDialog.request = request
            openDialog.nameFilters = filters
            openDialog.open()
        }
    }
}
