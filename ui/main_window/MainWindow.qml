import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Kelvo
import Kelvo.Ui

// The main window: the live log, the serial settings, logging, the command line and the
// status line. It binds to AppState and raises its callbacks; it never touches the port.
// It draws its own title bar, whose buttons the controller carries out.
Window {
    id: window
    width: 1172
    height: 614
    minimumWidth: 1172
    minimumHeight: 614
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    title: AppState.window_title
    color: Theme.pick("#E9ECEF", "#2B2D31")

    Component.onCompleted: AppState.dark_mode_row_visible = true

    // The side page that is open: 0 none, 1 auto script, 2 debug, 3 scope, 4 eFuse.
    property int active_page: 0
    function select_page(page) {
        if (page === 4 && !AppState.efuse_enabled)
            return
        active_page = active_page === page ? 0 : page
        AppState.layout_mode = active_page === 3 ? 1 : (active_page === 4 ? 2 : 0)
        AppState.layout_mode_b = active_page
    }

    // The port list follows the machine's ports once a second.
    Timer {
        interval: 1000
        running: true
        repeat: true
        onTriggered: AppState.refresh_ports()
    }

    Rectangle {
        id: titleBar
        objectName: "titleBar"
        x: 0
        y: 0
        width: parent.width
        height: 30
        color: Theme.pick("#DDE1E5", "#232428")

        MouseArea {
            objectName: "titleDragArea"
            anchors.fill: parent
            onPressed: AppState.title_bar_drag()
            onDoubleClicked: AppState.maximize_clicked()
        }
        Text {
            x: 10
            height: parent.height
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

    Row {
        id: topBar
        x: 10
        y: titleBar.height + 8
        spacing: 10
        ChoiceField {
            id: chipField
            objectName: "chipField"
            caption: "CHIP"
            field.width: 150
            field.model: AppState.chip_list
            current_index: AppState.chip_index
            onPicked: (index) => { AppState.chip_index = index; AppState.chip_selected(index) }
        }
        PanelButton {
            objectName: "autoTab"
            text: "AUTO SCRIPT"
            lit: window.active_page === 1 || AppState.auto_running
            onClicked: window.select_page(1)
        }
        PanelButton {
            objectName: "debugTab"
            text: "DEBUG"
            lit: window.active_page === 2
            onClicked: window.select_page(2)
        }
        PanelButton {
            objectName: "scopeTab"
            text: "SCOPE"
            lit: window.active_page === 3 || AppState.scope_running
            onClicked: window.select_page(3)
        }
        PanelButton {
            objectName: "globalSettingsButton"
            text: "Global Settings"
            onClicked: AppState.settings_open_counter = AppState.settings_open_counter + 1
        }
    }

    // The page column: the live log, or the scope while its page is open.
    LogList {
        id: logList
        x: 10
        y: topBar.y + 34
        width: parent.width - sidePanel.width - modePanel.width - (modePanel.width > 0 ? 38 : 30)
        height: historyPanel.y - y - 8
        visible: AppState.layout_mode !== 1
    }
    Loader {
        objectName: "scopeLoader"
        x: logList.x
        y: logList.y
        width: logList.width
        height: cmdRow.y - y - 8
        active: AppState.layout_mode === 1
        sourceComponent: ScopePage {}
    }

    // The mode side panel: the auto-script or the debug page while one is open.
    Loader {
        id: modePanel
        objectName: "modePanel"
        x: sidePanel.x - width - 8
        y: logList.y
        width: active ? 348 : 0
        height: cmdRow.y - y - 8
        active: window.active_page === 1 || window.active_page === 2
        sourceComponent: window.active_page === 1 ? autoPage : debugPage
    }
    Component { id: autoPage; AutoPage {} }
    Component { id: debugPage; Flickable {
            contentHeight: debugContent.implicitHeight
            clip: true
            DebugPage { id: debugContent; width: parent.width }
        } }

    HistoryPanel {
        id: historyPanel
        objectName: "historyPanel"
        x: logList.x
        y: cmdRow.y - height - 6
        width: logList.width
        height: AppState.layout_mode === 1 ? 0 : 100
        visible: AppState.layout_mode !== 1
    }

    Column {
        id: sidePanel
        objectName: "sidePanel"
        x: parent.width - width - 10
        y: logList.y
        width: 240
        spacing: 6

        CaptionLabel { text: "SERIAL SETTINGS" }
        ChoiceField {
            objectName: "portField"
            caption: "PORT"
            field.width: 120
            field.model: AppState.port_list
            field.labels: AppState.port_labels
            field.drop_up: true
            field.popup_width: 320
            current_index: AppState.port_index
            onPicked: (index) => AppState.port_index = index
        }
        ChoiceField {
            objectName: "baudField"
            caption: "BAUD"
            field.width: 100
            field.model: AppState.baud_list
            field.editable: true
            field.drop_up: true
            current_index: AppState.baud_index
            edit_text: AppState.baud_text
            onPicked: (index) => AppState.baud_index = index
            onEdit_text_edited: (text) => AppState.baud_text = text
        }
        ChoiceField {
            objectName: "dataBitsField"
            caption: "DATA"
            field.width: 120
            field.model: AppState.data_bits_list
            field.drop_up: true
            current_index: AppState.data_bits_index
            onPicked: (index) => AppState.data_bits_index = index
        }
        ChoiceField {
            objectName: "parityField"
            caption: "PARITY"
            field.width: 100
            field.model: AppState.parity_list
            field.drop_up: true
            current_index: AppState.parity_index
            onPicked: (index) => AppState.parity_index = index
        }
        ChoiceField {
            objectName: "stopBitsField"
            caption: "STOP"
            field.width: 120
            field.model: AppState.stop_bits_list
            field.drop_up: true
            current_index: AppState.stop_bits_index
            onPicked: (index) => AppState.stop_bits_index = index
        }
        ChoiceField {
            objectName: "encodingField"
            caption: "ENCODING"
            field.width: 100
            field.model: AppState.encoding_list
            field.drop_up: true
            current_index: AppState.encoding_index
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

        CaptionLabel { text: "LOGGING" }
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

        CaptionLabel { text: "TAG FILTER" }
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
        CaptionLabel {
            height: 24
            text: "CMD"
        }
        TextField {
            id: cmdField
            objectName: "cmdField"
            width: logList.width - 40
            placeholder_text: "Type a command, press Enter to send, double-click a history entry to resend"
            height: 24
            text: AppState.command_text
            onEdited: (text) => AppState.command_text = text
            onKey_pressed: (event) => {
                if (event.key === Qt.Key_C && (event.modifiers & Qt.ControlModifier)) {
                    AppState.send_ctrl_c(); event.accepted = true
                } else if (event.key === Qt.Key_Escape) {
                    AppState.send_escape(); event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    AppState.send_command(); event.accepted = true
                } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                    AppState.history_navigate(event.key === Qt.Key_Up); event.accepted = true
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
        color: Theme.pick("#DDE1E5", "#232428")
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

    // The window's outline, drawn only while the window is not maximised.
    Rectangle {
        objectName: "windowOutline"
        anchors.fill: parent
        z: 100
        visible: !AppState.window_cover_off
        color: "transparent"
        border.width: 1
        border.color: Theme.theme_frame_colour
    }

    // "Global Settings" and the WARNING popup, opened by their AppState counters.
    DialogLayer {
        objectName: "dialogLayer"
        anchors.fill: parent
        z: 200
    }

    // File dialogs asked for by the controller. A dialog that cannot be shown (Qt's own
    // dialogs not installed) is answered as cancelled, and the status line says so.
    function show_dialog(dialog) {
        dialog.open()
        if (!dialog.visible)
            Desktop.dialog_failed(dialog.request)
    }
    // Qt's file dialog crashes when its first opening finds that it cannot be built and no
    // file is preselected; one with a file preselected only fails to show. So an open dialog
    // without a preselected file is only opened once such a probe showed that it can be built.
    property int file_dialog_builds: 0 // 1 yes, -1 no, 0 not known yet
    Component {
        id: probeComponent
        FileDialog { fileMode: FileDialog.SaveFile }
    }
    function file_dialog_can_open() {
        if (file_dialog_builds === 0) {
            const probe = probeComponent.createObject(window)
            probe.selectedFile = Desktop.file_in(probe.currentFolder, "probe")
            probe.open()
            file_dialog_builds = probe.visible ? 1 : -1
            probe.close()
            probe.destroy()
        }
        return file_dialog_builds === 1
    }
    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        property int request: 0
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        onAccepted: Desktop.answer_path(request, selectedFile.toString())
        onRejected: Desktop.answer_path(request, "")
    }
    FileDialog {
        id: openDialog
        objectName: "openDialog"
        property int request: 0
        fileMode: FileDialog.OpenFile
        onAccepted: Desktop.answer_path(request, selectedFile.toString())
        onRejected: Desktop.answer_path(request, "")
    }
    MessageDialog {
        id: questionDialog
        objectName: "questionDialog"
        property int request: 0
        buttons: MessageDialog.Yes | MessageDialog.No
        onAccepted: Desktop.answer_yes_no(request, true)
        onRejected: Desktop.answer_yes_no(request, false)
    }
    Connections {
        target: Desktop
        function onQuestionRequested(request, title, question) {
            questionDialog.request = request
            questionDialog.title = title
            questionDialog.text = question
            window.show_dialog(questionDialog)
        }
        function onSaveFileRequested(request, filters, proposedName, folder) {
            saveDialog.request = request
            saveDialog.nameFilters = filters
            if (folder.toString().length > 0)
                saveDialog.currentFolder = folder
            saveDialog.selectedFile = Desktop.file_in(saveDialog.currentFolder, proposedName)
            window.show_dialog(saveDialog)
        }
        function onOpenFileRequested(request, filters, proposedName, folder) {
            openDialog.request = request
            openDialog.nameFilters = filters
            if (folder.toString().length > 0)
                openDialog.currentFolder = folder
            // The dialog refuses to preselect a file that is not there.
            if (proposedName.length > 0)
                openDialog.selectedFile = Desktop.file_in(openDialog.currentFolder, proposedName)
            if (openDialog.selectedFile.toString().length === 0 && !window.file_dialog_can_open())
                return Desktop.dialog_failed(request)
            window.show_dialog(openDialog)
        }
    }
}
