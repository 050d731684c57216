import QtQuick
import Kelvo
import Kelvo.Ui

// "Global Settings": row count, log size, time stamps and (when the window shows that row)
// the night theme. It keeps no settings of its own: the opener fills it from AppState, OK
// hands the texts and flags to AppState.settings_accepted, whose answer is either empty (the
// settings were applied and saved, the dialog closes) or the reason they were refused, shown
// in red while the dialog stays open. Cancel, Escape and a click outside change nothing.
PopupFrame {
    id: dialog

    property string row_count_text
    property string log_size_text
    property bool timestamp_on: false
    property bool dark_mode_on: false
    property string note_text
    // The rows with a field, and the labels before their fields.
    readonly property int field_row_height: 24
    readonly property int label_width: 80

    function cancel() { close() }

    function accept() {
        note_text = AppState.settings_accepted(row_count_text, log_size_text, timestamp_on, !dark_mode_on)
        if (note_text === "")
            close()
    }

    width: 270
    height: column.implicitHeight + 2
    panel.objectName: "settingsCard"

    BoxLayout {
        id: column
        orientation: Qt.Vertical
        y: 1
        width: dialog.width
        height: Math.max(0, dialog.height - 2)
        margins: 14
        spacing: 6

        Text {
            objectName: "settingsTitle"
            text: "Global Settings"
            textFormat: Text.PlainText
            font.family: Theme.fixed_family
            font.pixelSize: Theme.title_size
            font.weight: 700
            color: Theme.theme_label_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        BoxLayout {
            BoxLayout.fixed_height: dialog.field_row_height
            spacing: 6
            FieldLabel {
                text: "Row Count:"
                BoxLayout.fixed_width: dialog.label_width
            }
            TextField {
                objectName: "rowCountField"
                BoxLayout.horizontal_stretch: 1
                BoxLayout.fixed_height: dialog.field_row_height
                text: dialog.row_count_text
                onEdited: (text) => dialog.row_count_text = text
            }
        }
        BoxLayout {
            BoxLayout.fixed_height: dialog.field_row_height
            spacing: 6
            FieldLabel {
                text: "Log Size:"
                BoxLayout.fixed_width: dialog.label_width
            }
            TextField {
                objectName: "logSizeField"
                BoxLayout.horizontal_stretch: 1
                BoxLayout.fixed_height: dialog.field_row_height
                text: dialog.log_size_text
                onEdited: (text) => dialog.log_size_text = text
            }
            Text {
                text: "KB"
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.fixed_family
                font.pixelSize: Theme.text_size
                color: Theme.theme_muted_colour
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        BoxLayout {
            BoxLayout.fixed_height: 20
            spacing: 6
            FieldLabel {
                text: "Timestamp:"
                BoxLayout.fixed_width: dialog.label_width
            }
            DialogCheckBox {
                objectName: "timestampCheck"
                checked: dialog.timestamp_on
                onToggled: (on) => dialog.timestamp_on = on
            }
            Item { BoxLayout.horizontal_stretch: 1 }
        }
        Loader {
            objectName: "DarkModeRow"
            active: AppState.dark_mode_row_visible
            BoxLayout.fixed_height: 20
            sourceComponent: BoxLayout {
                spacing: 6
                // The loaded elements read the dialog they stand in.
                // qmllint disable unqualified
                FieldLabel {
                    text: "Dark Mode:"
                    BoxLayout.fixed_width: dialog.label_width
                }
                DialogCheckBox {
                    objectName: "darkModeCheck"
                    checked: dialog.dark_mode_on
                    onToggled: (on) => dialog.dark_mode_on = on
                }
                Item { BoxLayout.horizontal_stretch: 1 }
            }
        }
        Loader {
            objectName: "SettingsNoteText"
            active: dialog.note_text !== ""
            BoxLayout.minimum_width: 0
            sourceComponent: Text {
                text: dialog.note_text
                // qmllint enable unqualified
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.family: Theme.fixed_family
                font.pixelSize: Theme.text_size
                color: Theme.theme_led_red_colour
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        BoxLayout {
            BoxLayout.fixed_height: dialog.field_row_height
            spacing: 6
            alignment: BoxLayout.End
            PanelButton {
                objectName: "cancelButton"
                text: "Cancel"
                onClicked: dialog.cancel()
            }
            PanelButton {
                objectName: "okButton"
                text: "OK"
                accent: true
                lamp: true
                onClicked: dialog.accept()
            }
        }
    }
}
