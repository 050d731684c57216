import QtQuick
import Kelvo
import Kelvo.Ui

// The status line: whether a port is open, how many lines the log holds against its limit,
// the progress of an eFuse programming run, the controller's last message and the auto-scroll
// switch. The three standing states ("Disconnected", "Connected", "Idle") say nothing the
// connection text does not, so the message is not drawn for them; it still answers a screen
// reader with whatever the status is.
ChromeStrip {
    id: status
    objectName: "statusLine"

    // Whether the status is a message worth drawing: anything but the standing states, the
    // empty text included (whole-text, case-sensitive comparison).
    readonly property bool status_is_message: AppState.status_text !== "Disconnected"
                                              && AppState.status_text !== "Connected"
                                              && AppState.status_text !== "Idle"
    readonly property color connection_colour: AppState.connected ? Theme.lamp_green : Theme.lamp_red

    base_line_name: "statusBaseLine"

    BoxLayout {
        objectName: "statusRow"
        width: status.width
        height: 30
        left_margin: 10
        right_margin: 4
        spacing: 12

        BoxLayout {
            objectName: "connectionGroup"
            spacing: 7
            BoxLayout.horizontal_stretch: 1
            StatusDot {
                objectName: "connectionDot"
                BoxLayout.fixed_width: 9
                BoxLayout.horizontal_stretch: 1
                diameter: 9
                colour: status.connection_colour
            }
            Text {
                objectName: "connectionText"
                text: AppState.connected ? "CONNECTED" : "DISCONNECTED"
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.font_family
                font.pixelSize: Theme.detail_size
                font.weight: 600
                font.letterSpacing: 1
                color: AppState.connected ? Theme.status_connected_text : Theme.lamp_red
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            objectName: "lineCount"
            text: "LINES " + AppState.line_count + "/" + AppState.row_count
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.font_family
            font.pixelSize: Theme.detail_size
            font.weight: 600
            color: Theme.theme_label_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        // The eFuse programming progress: its cell is 100 wide only while a run goes on, and
        // only then is the bar shown.
        Item {
            objectName: "efuseProgressCell"
            BoxLayout.fixed_width: AppState.efuse_programming ? 100 : 0
            Rectangle {
                objectName: "efuseProgress"
                visible: AppState.efuse_programming
                y: 8
                width: AppState.efuse_programming ? 100 : 0
                height: 14
                color: Theme.theme_field_background
                border.width: 1
                border.color: Theme.theme_frame_colour
                Rectangle {
                    objectName: "efuseProgressFill"
                    x: 1
                    y: 1
                    width: AppState.efuse_programming
                           ? Math.min(Math.max(AppState.efuse_progress, 0), 1) * 98 : 0
                    height: 12
                    color: Theme.lamp_green
                }
            }
        }
        Text {
            objectName: "statusText"
            BoxLayout.horizontal_stretch: 1
            BoxLayout.minimum_width: 0
            text: AppState.status_text
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.family: Theme.font_family
            font.pixelSize: Theme.detail_size
            font.weight: 600
            // Not drawn for the standing states, yet kept on the accessibility tree.
            color: status.status_is_message ? Theme.theme_muted_colour : "transparent"
            Accessible.role: Accessible.StaticText
            Accessible.name: AppState.status_text
        }
        Item {
            objectName: "statusFiller"
            BoxLayout.horizontal_stretch: 1
        }
        BoxLayout {
            objectName: "autoscrollGroup"
            top_margin: 3
            bottom_margin: 3
            alignment: BoxLayout.End
            PanelButton {
                id: autoscroll_button
                objectName: "autoscrollButton"
                BoxLayout.minimum_width: 260
                BoxLayout.preferred_width: Math.max(260, implicitWidth)
                BoxLayout.fixed_height: 24
                text: AppState.autoscroll_text
                onClicked: AppState.toggle_autoscroll()
            }
        }
    }
}
