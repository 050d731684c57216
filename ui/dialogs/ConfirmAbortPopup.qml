import QtQuick
import Kelvo
import Kelvo.Ui

// "WARNING": asks before the window closes while the scope monitor runs. Only OK acts: it
// closes the popup and raises AppState.abort_monitor, whose handler stops the scope and ends
// the program. Cancel, Escape and a click outside just close it.
PopupFrame {
    id: popup

    function cancel() { close() }

    function confirm() {
        close()
        AppState.abort_monitor()
    }

    width: 320
    height: column.implicitHeight + 2
    panel.objectName: "warningPanel"

    BoxLayout {
        id: column
        orientation: Qt.Vertical
        y: 1
        width: popup.width
        height: Math.max(0, popup.height - 2)
        margins: 14
        spacing: 6

        Text {
            objectName: "warningTitle"
            text: "WARNING"
            textFormat: Text.PlainText
            font.family: Theme.fixed_family
            font.pixelSize: Theme.title_size
            font.weight: 700
            color: Theme.warning_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "warningMessage"
            BoxLayout.minimum_width: 0
            text: "Monitor ongoing, please confirm to abort."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.family: Theme.fixed_family
            font.pixelSize: Theme.text_size
            color: Theme.theme_label_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        BoxLayout {
            BoxLayout.fixed_height: 24
            spacing: 6
            alignment: BoxLayout.End
            PanelButton {
                objectName: "cancelButton"
                text: "Cancel"
                onClicked: popup.cancel()
            }
            PanelButton {
                objectName: "okButton"
                text: "OK"
                accent: true
                lamp: true
                onClicked: popup.confirm()
            }
        }
    }
}
