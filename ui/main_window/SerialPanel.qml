import QtQuick
import Kelvo
import Kelvo.Ui

// SERIAL: the port and its line settings on a grid of three rows, OPEN / CLOSE, and whether
// the port is given up when the board starts a flash download. While a port is open the
// five line settings are locked (they take effect at the next open); the encoding only
// changes how received bytes are decoded, so it stays free and applies at once.
BoxLayout {
    id: serial
    objectName: "serialPanel"
    orientation: Qt.Vertical
    spacing: 4

    component GridLabel: CaptionLabel {
        width: 62
        height: 22
        horizontalAlignment: Text.AlignRight
    }
    // A drop-down of the grid, opening upwards. The state's index and text are bound with
    // Binding elements, which a pick does not break; the handlers write the state back.
    component GridField: ComboField {
        id: grid_field
        property int state_index: 0
        property string state_text: ""
        drop_up: true
        Binding {
            target: grid_field
            property: "current_index"
            value: grid_field.state_index
        }
        Binding {
            target: grid_field
            property: "edit_text"
            value: grid_field.state_text
            when: grid_field.editable
        }
    }

    CaptionLabel {
        objectName: "serialCaption"
        BoxLayout.fixed_height: 18
        text: AppState.connected ? "SERIAL  \u2014  LOCKED WHILE OPEN" : "SERIAL"
    }
    BoxLayout {
        objectName: "serialBody"
        spacing: 10
        Grid {
            objectName: "serialGrid"
            columns: 4
            columnSpacing: 6
            rowSpacing: 6

            GridLabel { objectName: "portLabel"; text: "PORT" }
            GridField {
                objectName: "portField"
                width: 120
                enabled: !AppState.connected
                model: AppState.port_list
                labels: AppState.port_labels
                popup_width: 320
                state_index: AppState.port_index
                onPicked: (index) => AppState.port_index = index
            }
            GridLabel { objectName: "baudLabel"; text: "BAUD" }
            GridField {
                objectName: "baudField"
                width: 100
                enabled: !AppState.connected
                model: AppState.baud_list
                editable: true
                state_index: AppState.baud_index
                state_text: AppState.baud_text
                onPicked: (index) => AppState.baud_index = index
                onEdit_textChanged: if (edit_text !== AppState.baud_text) AppState.baud_text = edit_text
            }
            GridLabel { objectName: "dataBitsLabel"; text: "DATA BITS" }
            GridField {
                objectName: "dataBitsField"
                width: 120
                enabled: !AppState.connected
                model: AppState.data_bits_list
                state_index: AppState.data_bits_index
                onPicked: (index) => AppState.data_bits_index = index
            }
            GridLabel { objectName: "parityLabel"; text: "PARITY" }
            GridField {
                objectName: "parityField"
                width: 100
                enabled: !AppState.connected
                model: AppState.parity_list
                state_index: AppState.parity_index
                onPicked: (index) => AppState.parity_index = index
            }
            GridLabel { objectName: "stopBitsLabel"; text: "STOP BITS" }
            GridField {
                objectName: "stopBitsField"
                width: 120
                enabled: !AppState.connected
                model: AppState.stop_bits_list
                state_index: AppState.stop_bits_index
                onPicked: (index) => AppState.stop_bits_index = index
            }
            GridLabel { objectName: "encodingLabel"; text: "ENCODING" }
            GridField {
                objectName: "encodingField"
                width: 100
                model: AppState.encoding_list
                state_index: AppState.encoding_index
                onPicked: (index) => { AppState.encoding_index = index; AppState.encoding_selected(index) }
            }
        }
        BoxLayout {
            objectName: "portColumn"
            orientation: Qt.Vertical
            spacing: 6
            BoxLayout.fixed_width: 156
            PanelButton {
                objectName: "openButton"
                BoxLayout.fixed_height: 50
                text: AppState.connected ? "CLOSE" : "OPEN"
                lamp: true
                lamp_colour: AppState.connected ? Theme.lamp_red : Theme.lamp_green
                onClicked: AppState.connected ? AppState.port_close_clicked() : AppState.port_open_clicked()
            }
            // CLOSE ON DOWNLOAD: one click anywhere on the row, label included, flips the flag
            // and reports the new value once.
            Item {
                objectName: "closeOnDownloadRow"
                BoxLayout.fixed_height: 22
                BoxLayout {
                    width: parent.width
                    height: 22
                    left_margin: 1
                    right_margin: 4
                    spacing: 6
                    alignment: BoxLayout.Start
                    Item {
                        BoxLayout.fixed_width: 14
                        TickBox {
                            objectName: "closeOnDownloadBox"
                            y: 4
                            checked: AppState.close_on_download
                        }
                    }
                    CaptionLabel {
                        objectName: "closeOnDownloadLabel"
                        text: "CLOSE ON DOWNLOAD"
                    }
                }
                MouseArea {
                    objectName: "closeOnDownloadArea"
                    anchors.fill: parent
                    onClicked: {
                        AppState.close_on_download = !AppState.close_on_download
                        AppState.close_on_download_changed(AppState.close_on_download)
                    }
                }
            }
        }
    }
}
