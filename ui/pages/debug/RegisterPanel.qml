import QtQuick
import Kelvo
import Kelvo.Ui

// The "Register Process" card: the register type, the RF path, the address (or offset) and
// the value, then Read, Write and Dump. The fields write their texts to AppState as the user
// types; the controller reads them when a button asks.
PagePanel {
    id: panel
    caption: "Register Process"
    // The width of every label of the form.
    readonly property int label_width: 64

    // The form: four rows of a 64 px label and its field.
    BoxLayout {
        objectName: "registerForm"
        orientation: Qt.Vertical
        spacing: 4

        BoxLayout {
            spacing: 6
            FieldLabel {
                text: "Type:"
                BoxLayout.fixed_width: panel.label_width
            }
            ComboField {
                id: typeField
                objectName: "regTypeField"
                BoxLayout.minimum_width: 48
                BoxLayout.horizontal_stretch: 1
                BoxLayout.fixed_height: 22
                model: AppState.reg_type_list
                onPicked: (index) => {
                    AppState.reg_type_index = index
                    AppState.register_type_selected(index)
                }
            }
            Binding {
                target: typeField
                property: "current_index"
                value: AppState.reg_type_index
            }
        }
        BoxLayout {
            spacing: 6
            FieldLabel {
                text: "RF Path:"
                BoxLayout.fixed_width: panel.label_width
            }
            // Shown for reference only: the board takes the path from the register type.
            TextField {
                objectName: "rfPathField"
                BoxLayout.minimum_width: 0
                BoxLayout.preferred_width: 0
                BoxLayout.horizontal_stretch: 1
                BoxLayout.fixed_height: 24
                enabled: false
                text: "00000000"
            }
        }
        BoxLayout {
            spacing: 6
            FieldLabel {
                objectName: "regAddressLabel"
                text: AppState.reg_address_label
                BoxLayout.fixed_width: panel.label_width
            }
            TextField {
                objectName: "regAddressField"
                BoxLayout.minimum_width: 0
                BoxLayout.preferred_width: 0
                BoxLayout.horizontal_stretch: 1
                BoxLayout.fixed_height: 24
                placeholder_text: "0x"
                text: AppState.reg_address_text
                onEdited: (text) => AppState.reg_address_text = text
                onAccepted: AppState.read_register()
            }
        }
        BoxLayout {
            spacing: 6
            FieldLabel {
                text: "Value:"
                BoxLayout.fixed_width: panel.label_width
            }
            // The value and, while it is not hex, a red "not hex" after it. The marker's cell
            // stays (0 wide) while the value is fine.
            BoxLayout {
                objectName: "regValueRow"
                spacing: 4
                TextField {
                    objectName: "regValueField"
                    BoxLayout.minimum_width: 0
                    BoxLayout.preferred_width: 0
                    BoxLayout.horizontal_stretch: 1
                    BoxLayout.fixed_height: 24
                    placeholder_text: AppState.reg_reading ? "reading..." : "0x"
                    text: AppState.reg_value_text
                    onEdited: (text) => {
                        AppState.reg_value_text = text
                        AppState.register_value_edited(text)
                    }
                }
                Text {
                    objectName: "regValueWarning"
                    BoxLayout.fixed_width: AppState.reg_value_invalid ? Math.ceil(implicitWidth) : 0
                    visible: AppState.reg_value_invalid
                    clip: true
                    text: "not hex"
                    textFormat: Text.PlainText
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.font_family
                    font.pixelSize: Theme.text_size
                    color: Theme.theme_led_red_colour
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    BoxLayout {
        objectName: "registerButtons"
        spacing: 6
        alignment: BoxLayout.Center

        // Armed (green) while no read is pending; its lamp goes dark while one is.
        PageButton {
            objectName: "readButton"
            preferred_width: 101
            text: "Read"
            enabled: !AppState.reg_reading
            accent: true
            lamp: true
            lamp_lit: !AppState.reg_reading
            onClicked: AppState.read_register()
        }
        PageButton {
            objectName: "writeButton"
            preferred_width: 101
            text: "Write"
            onClicked: AppState.write_register()
        }
        // The board dumps only the Wi-Fi registers, whose label is not "Address:".
        PageButton {
            objectName: "dumpButton"
            preferred_width: 101
            text: "Dump"
            enabled: AppState.reg_address_label !== "Address:"
            onClicked: AppState.dump_registers()
        }
    }
}
