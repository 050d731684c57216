pragma ComponentBehavior: Bound
import QtQuick
import Kelvo
import Kelvo.Ui

// The DEBUG page: register read, write and dump, the 32-bit view of the value, and the
// Wi-Fi debug controls with the false-alarm counters, in three cards one under the other.
// It only binds to AppState and raises its callbacks; every check and every command is the
// controller's.
Item {
    id: page
    implicitWidth: 360
    implicitHeight: cards.implicitHeight

    // A card with its caption over a column of rows.
    component GroupCard: Card {
        id: group
        default property alias rows: body.data
        width: page.width
        height: body.implicitHeight + 36
        Column {
            id: body
            x: 8
            y: 28
            width: group.width - 16
            spacing: 6
        }
    }
    // A plain text beside a field, 24 high like the fields.
    component RowText: Text {
        height: 24
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        font.family: Theme.font_family
        font.pixelSize: 12
        color: Theme.theme_label_colour
    }

    Column {
        id: cards
        width: parent.width
        spacing: 8

        GroupCard {
            caption: "Register Process"
            Row {
                spacing: 6
                FieldLabel { width: 64; height: 22; text: "Type:" }
                ComboField {
                    id: typeField
                    objectName: "regTypeField"
                    width: 150
                    model: AppState.reg_type_list
                    Accessible.name: "Type:"
                    onPicked: (index) => {
                        AppState.reg_type_index = index
                        AppState.register_type_selected(index)
                    }
                }
                Binding { target: typeField; property: "current_index"; value: AppState.reg_type_index }
            }
            Row {
                spacing: 6
                FieldLabel { width: 64; height: 24; text: "RF Path:" }
                TextField { width: 150; enabled: false; text: "00000000" }
            }
            Row {
                spacing: 6
                FieldLabel {
                    objectName: "regAddressLabel"
                    width: 64
                    height: 24
                    text: AppState.reg_address_label
                }
                TextField {
                    objectName: "regAddressField"
                    width: 150
                    placeholder_text: "0x"
                    text: AppState.reg_address_text
                    Accessible.name: AppState.reg_address_label
                    onEdited: (text) => AppState.reg_address_text = text
                    onAccepted: AppState.read_register()
                }
            }
            Row {
                spacing: 6
                FieldLabel { width: 64; height: 24; text: "Value:" }
                TextField {
                    objectName: "regValueField"
                    width: 150
                    placeholder_text: AppState.reg_reading ? "reading..." : "0x"
                    text: AppState.reg_value_text
                    Accessible.name: "Value:"
                    onEdited: (text) => {
                        AppState.reg_value_text = text
                        AppState.register_value_edited(text)
                    }
                }
                RowText {
                    objectName: "regValueWarning"
                    visible: AppState.reg_value_invalid
                    text: "not hex"
                    color: Theme.theme_led_red_colour
                }
            }
            Row {
                spacing: 8
                PanelButton {
                    objectName: "readButton"
                    width: 80
                    text: "Read"
                    enabled: !AppState.reg_reading
                    // Lit while no read is pending.
                    lamp: true
                    lamp_lit: !AppState.reg_reading
                    onClicked: AppState.read_register()
                }
                PanelButton {
                    objectName: "writeButton"
                    width: 80
                    text: "Write"
                    onClicked: AppState.write_register()
                }
                PanelButton {
                    objectName: "dumpButton"
                    width: 80
                    text: "Dump"
                    // The board dumps only the Wi-Fi registers.
                    enabled: AppState.reg_address_label !== "Address:"
                    onClicked: AppState.dump_registers()
                }
            }
        }

        GroupCard {
            caption: "Bit Value"
            // Four rows of eight bits, bit 31 first.
            Grid {
                objectName: "bitGrid"
                columns: 8
                columnSpacing: 4
                rowSpacing: 4
                Repeater {
                    model: AppState.reg_bits
                    delegate: Column {
                        id: cell
                        required property int index
                        required property bool value
                        objectName: "bitCell" + index
                        spacing: 1
                        Text {
                            width: 24
                            horizontalAlignment: Text.AlignHCenter
                            text: 31 - cell.index
                            textFormat: Text.PlainText
                            font.family: Theme.font_family
                            font.pixelSize: 9
                            color: Theme.theme_muted_colour
                        }
                        Rectangle {
                            width: 24
                            height: 22
                            radius: 2
                            color: cell.value ? Theme.theme_led_on_colour : Theme.theme_field_background
                            border.color: Theme.theme_field_border
                            Accessible.role: Accessible.CheckBox
                            Accessible.name: "Bit " + (31 - cell.index)
                            Accessible.checked: cell.value
                            Text {
                                anchors.centerIn: parent
                                text: cell.value ? "1" : "0"
                                textFormat: Text.PlainText
                                font.family: Theme.font_family
                                font.pixelSize: 11
                                color: Theme.theme_text_colour
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: AppState.register_bit_clicked(cell.index)
                            }
                        }
                    }
                }
            }
        }

        GroupCard {
            caption: "WiFi Debug"
            Row {
                spacing: 6
                TextField {
                    objectName: "digMarginField"
                    width: 70
                    placeholder_text: "0x00-3c"
                    text: AppState.dig_margin_text
                    Accessible.name: "DIG margin"
                    onEdited: (text) => AppState.dig_margin_text = text
                }
                PanelButton {
                    objectName: "digMarginButton"
                    text: "DIG_MARGIN"
                    onClicked: AppState.set_dig_margin()
                }
                ComboField {
                    id: edccaField
                    objectName: "edccaField"
                    width: 56
                    model: AppState.edcca_list
                    Accessible.name: "EDCCA"
                    // Choosing sends nothing; the EDCCA button does.
                    onPicked: (index) => AppState.edcca_index = index
                }
                Binding { target: edccaField; property: "current_index"; value: AppState.edcca_index }
                PanelButton {
                    objectName: "edccaButton"
                    text: "EDCCA"
                    onClicked: AppState.set_edcca()
                }
            }
            Row {
                spacing: 6
                TextField {
                    objectName: "dbgMarginField"
                    width: 70
                    placeholder_text: "0x00-ff"
                    read_only: AppState.dbg_running
                    text: AppState.dbg_margin_text
                    Accessible.name: "DBG margin"
                    onEdited: (text) => AppState.dbg_margin_text = text
                }
                PanelButton {
                    objectName: "dbgButton"
                    text: AppState.dbg_running ? "DBG (on)" : "DBG"
                    lamp: AppState.dbg_running
                    onClicked: AppState.set_dbg_margin()
                }
                RowText { text: "every" }
                TextField {
                    objectName: "faIntervalField"
                    width: 40
                    read_only: AppState.dbg_running
                    text: AppState.fa_interval_text
                    Accessible.name: "FA interval"
                    onEdited: (text) => AppState.fa_interval_text = text
                }
                FieldLabel { width: 10; height: 24; text: "s" }
            }
            Row {
                spacing: 6
                FieldLabel { width: 50; height: 24; text: "CCK FA:" }
                RowText {
                    objectName: "cckFaText"
                    width: 80
                    text: AppState.cck_fa_text
                    color: Theme.theme_text_colour
                }
                FieldLabel { width: 60; height: 24; text: "OFDM FA:" }
                RowText {
                    objectName: "ofdmFaText"
                    width: 80
                    text: AppState.ofdm_fa_text
                    color: Theme.theme_text_colour
                }
            }
            Row {
                spacing: 6
                FieldLabel { width: 80; height: 24; text: "Power Save:" }
                PanelButton {
                    objectName: "powerSaveEnableButton"
                    text: "Enable"
                    onClicked: AppState.set_power_save(true)
                }
                PanelButton {
                    objectName: "powerSaveDisableButton"
                    text: "Disable"
                    onClicked: AppState.set_power_save(false)
                }
            }
        }
    }
}
