import QtQuick
import QtQuick.Controls.Basic as Controls
import Kelvo
import Kelvo.Ui

// The auto-script side page: the time interval between script lines, the script file with
// its buttons, and the auto log. It binds to AppState and raises its callbacks; running the
// script and every check is the controller's.
Item {
    id: page
    implicitWidth: 334
    implicitHeight: 520

    readonly property string auto_run_button_text: AppState.auto_running ? "Stop" : "Execute"
    readonly property bool script_idle: !AppState.auto_running

    Card {
        id: settingPanel
        objectName: "settingPanel"
        width: page.width
        height: 60
        caption: "Setting"

        Item {
            x: 8; y: 28
            width: Math.max(0, settingPanel.width - 16)
            height: 24
            FieldLabel {
                width: 90
                height: 24
                text: "Time Interval:"
            }
            TextField {
                objectName: "intervalField"
                x: 96
                width: 80
                enabled: !AppState.auto_running
                text: AppState.auto_interval_text
                onEdited: (text) => AppState.auto_interval_text = text
            }
            FieldLabel {
                x: 182
                width: 24
                height: 24
                text: "ms"
            }
        }
    }

    Card {
        id: scriptPanel
        objectName: "scriptPanel"
        y: settingPanel.height + 6
        width: page.width
        height: 96 + scriptPathText.height
        caption: "Script"

        readonly property real button_width: Math.max(50, (width - 18 - 6) / 2)

        Text {
            id: scriptPathText
            objectName: "scriptPathText"
            x: 8; y: 28
            width: Math.max(0, scriptPanel.width - 16)
            text: AppState.script_path
            textFormat: Text.PlainText
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            font.family: Theme.mono_family
            font.pixelSize: 11
            color: Theme.theme_muted_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            x: 9; y: 34 + scriptPathText.height
            spacing: 6
            PanelButton {
                objectName: "templateButton"
                width: scriptPanel.button_width
                text: "Template"
                onClicked: AppState.script_template()
            }
            PanelButton {
                objectName: "browseButton"
                width: scriptPanel.button_width
                text: "Browse"
                enabled: !AppState.auto_running
                onClicked: if (!AppState.auto_running) AppState.browse_script()
            }
        }
        Row {
            x: 9; y: 64 + scriptPathText.height
            spacing: 6
            PanelButton {
                objectName: "runButton"
                width: scriptPanel.button_width
                text: page.auto_run_button_text
                accent: page.script_idle
                lamp: page.script_idle
                onClicked: AppState.execute_script()
            }
            PanelButton {
                objectName: "editButton"
                width: scriptPanel.button_width
                text: "Edit"
                onClicked: AppState.edit_script()
            }
        }
    }

    Rectangle {
        id: logFrame
        y: scriptPanel.y + scriptPanel.height + 6
        width: page.width
        height: Math.max(160, clearHolder.y - 6 - y)
        radius: 4
        border.width: 1
        color: Theme.theme_field_background
        border.color: Theme.theme_frame_colour
        clip: true

        ListView {
            id: autoLogList
            objectName: "autoLogList"
            x: 1; y: 1
            width: Math.max(0, logFrame.width - 2)
            height: Math.max(0, logFrame.height - 2)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: AppState.auto_log
            Accessible.role: Accessible.List
            Controls.ScrollBar.vertical: Controls.ScrollBar { policy: Controls.ScrollBar.AsNeeded }

            delegate: Text {
                required property string display
                x: 6
                width: Math.max(0, ListView.view.width - 6)
                height: 17
                text: display
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
                clip: true
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.mono_family
                font.pixelSize: 12
                color: Theme.theme_label_colour
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Item {
        id: clearHolder
        y: page.height - 24
        width: page.width
        height: 24
        PanelButton {
            objectName: "clearAutoLogButton"
            anchors.right: parent.right
            text: "Clear Auto Log"
            onClicked: AppState.clear_auto_log()
        }
    }
}
