pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Controls
import Kelvo
import Kelvo.Ui

// The auto-script side page: the time interval between script lines, the script file with
// its buttons, and the auto log. It binds to AppState and raises its callbacks; running the
// script and every check is the controller's. All the height the page is given beyond what
// it needs goes to the auto log.
BoxLayout {
    id: page

    // The width of each button of the two button rows and the gap between them, given by the
    // window; without a width the buttons share their rows.
    property real button_width: 0
    property real button_gap: 6

    readonly property string auto_run_button_text: AppState.auto_running ? "Stop" : "Execute"
    readonly property bool script_idle: !AppState.auto_running

    orientation: Qt.Vertical
    spacing: 6

    PagePanel {
        objectName: "settingPanel"
        caption: "Setting"

        BoxLayout {
            objectName: "intervalRow"
            spacing: 6
            FieldLabel {
                BoxLayout.fixed_width: 90
                text: "Time Interval:"
            }
            TextField {
                objectName: "intervalField"
                BoxLayout.fixed_width: 80
                BoxLayout.horizontal_stretch: 1
                BoxLayout.fixed_height: 24
                BoxLayout.vertical_stretch: 1
                enabled: !AppState.auto_running
                text: AppState.auto_interval_text
                onEdited: (text) => AppState.auto_interval_text = text
            }
            FieldLabel {
                BoxLayout.fixed_width: 24
                text: "ms"
            }
            Item {
                BoxLayout.horizontal_stretch: 1
                BoxLayout.vertical_stretch: 1
            }
        }
    }

    PagePanel {
        objectName: "scriptPanel"
        caption: "Script"

        // A path too long for the line ends in an ellipsis; it never widens the page.
        Text {
            objectName: "scriptPathText"
            BoxLayout.minimum_width: Math.min(Math.ceil(implicitWidth), Math.ceil(ellipsis.width))
            text: AppState.script_path
            textFormat: Text.PlainText
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            verticalAlignment: Text.AlignTop
            font.family: Theme.mono_family
            font.pixelSize: Theme.detail_size
            color: Theme.theme_muted_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text

            TextMetrics {
                id: ellipsis
                font.family: Theme.mono_family
                font.pixelSize: Theme.detail_size
                text: "\u2026"
            }
        }
        ButtonRow {
            button_width: page.button_width
            button_gap: page.button_gap
            PageButton {
                objectName: "templateButton"
                preferred_width: page.button_width
                text: "Template"
                onClicked: AppState.script_template()
            }
            PageButton {
                objectName: "browseButton"
                preferred_width: page.button_width
                text: "Browse"
                enabled: !AppState.auto_running
                onClicked: AppState.browse_script()
            }
        }
        ButtonRow {
            button_width: page.button_width
            button_gap: page.button_gap
            // Armed, with its lit lamp, while no script runs; "Stop" stops the one that does.
            PageButton {
                objectName: "runButton"
                preferred_width: page.button_width
                text: page.auto_run_button_text
                accent: page.script_idle
                lamp: page.script_idle
                onClicked: AppState.execute_script()
            }
            PageButton {
                objectName: "editButton"
                preferred_width: page.button_width
                text: "Edit"
                onClicked: AppState.edit_script()
            }
        }
    }

    // The auto log: one row a line, 17 px apart, in a sunken frame. The view stays where the
    // user left it while lines arrive, and goes back to the top when the log is cleared.
    Rectangle {
        id: logFrame
        objectName: "autoLogFrame"
        BoxLayout.minimum_width: 50
        BoxLayout.preferred_width: 0
        BoxLayout.horizontal_stretch: 1
        BoxLayout.minimum_height: 160
        BoxLayout.preferred_height: 0
        BoxLayout.vertical_stretch: 1
        radius: 4
        color: Theme.theme_field_background

        ListView {
            id: autoLogList
            objectName: "autoLogList"
            width: logFrame.width
            height: logFrame.height
            clip: true
            // The wheel and the scroll bars move the list; the pointer does not drag it.
            interactive: false
            model: AppState.auto_log
            // The widest row in view, so that a long line can be scrolled into view.
            property real widest_row: 0
            contentWidth: Math.max(width, 6 + widest_row)
            Accessible.role: Accessible.List
            Controls.ScrollBar.vertical: ViewScrollBar { objectName: "autoLogVerticalBar" }
            Controls.ScrollBar.horizontal: ViewScrollBar { objectName: "autoLogHorizontalBar" }

            onCountChanged: {
                if (count === 0) {
                    contentX = 0
                    contentY = 0
                }
                measure.restart()
            }

            delegate: AutoLogRow {
                width: Math.max(0, autoLogList.contentWidth - 6)
                Component.onCompleted: measure.restart()
                Component.onDestruction: measure.restart()
            }

            // Rows come and go as the list scrolls: measure the ones there once they settled.
            Timer {
                id: measure
                interval: 0
                onTriggered: {
                    let widest = 0
                    for (let i = 0; i < autoLogList.contentItem.children.length; ++i) {
                        const row = autoLogList.contentItem.children[i] as AutoLogRow
                        if (row !== null)
                            widest = Math.max(widest, Math.ceil(row.implicitWidth))
                    }
                    autoLogList.widest_row = widest
                }
            }

            WheelScroller {
                view: autoLogList
            }
        }
        // The frame's border, over the rows, so that they never paint over it.
        Rectangle {
            width: logFrame.width
            height: logFrame.height
            radius: 4
            color: "transparent"
            border.width: 1
            border.color: Theme.theme_frame_colour
        }
    }

    BoxLayout {
        objectName: "clearAutoLogHolder"
        alignment: BoxLayout.End
        BoxLayout.fixed_height: 24
        PageButton {
            objectName: "clearAutoLogButton"
            text: "Clear Auto Log"
            onClicked: AppState.clear_auto_log()
        }
    }
}
