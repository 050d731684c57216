import QtQuick
import QtQuick.Controls.Basic
import Kelvo
import Kelvo.Ui

// SERIAL: the port and its line settings on a grid of three rows, OPEN / CLOSE, and whether
// the port is given up when the board starts a flash download.
BoxLayout {
    id: serial
    objectName: "serialPanel"
    orientation: Qt.Vertical
    spacing: 4

    component GridLabel: CaptionLabel {
        width: 62
        height: 22
    }
    // A drop-down of the grid. The state's index and text are bound with Binding elements,
    // which a pick does not break; the handlers write the state back.
    component GridField: ComboField {
        id: grid_field
        property int state_index: 0
        property string state_text: ""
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
        BoxLayout.fixed_height: 18
        text: "SERIAL"
    }
    BoxLayout {
        spacing: 10
        Grid {
            objectName: "serialGrid"
            columns: 4
            columnSpacing: 6
            rowSpacing: 6

            GridLabel { text: "PORT" }
            GridField {
                objectName: "portField"
                width: 120
                model: AppState.port_list
                labels: AppState.port_labels
                drop_up: true
                popup_width: 320
                state_index: AppState.port_index
                Accessible.name: "PORT"
                onPicked: (index) => AppState.port_index = index
            }
            GridLabel { text: "BAUD" }
            GridField {
                objectName: "baudField"
                width: 100
                model: AppState.baud_list
                editable: true
                drop_up: true
                state_index: AppState.baud_index
                state_text: AppState.baud_text
                Accessible.name: "BAUD"
                onPicked: (index) => AppState.baud_index = index
                onEdit_textChanged: if (edit_text !== AppState.baud_text) AppState.baud_text = edit_text
            }
            GridLabel { text: "DATA BITS" }
            GridField {
                objectName: "dataBitsField"
                width: 120
                model: AppState.data_bits_list
                drop_up: true
                state_index: AppState.data_bits_index
                Accessible.name: "DATA BITS"
                onPicked: (index) => AppState.data_bits_index = index
            }
            GridLabel { text: "PARITY" }
            GridField {
                objectName: "parityField"
                width: 100
                model: AppState.parity_list
                drop_up: true
                state_index: AppState.parity_index
                Accessible.name: "PARITY"
                onPicked: (index) => AppState.parity_index = index
            }
            GridLabel { text: "STOP BITS" }
            GridField {
                objectName: "stopBitsField"
                width: 120
                model: AppState.stop_bits_list
                drop_up: true
                state_index: AppState.stop_bits_index
                Accessible.name: "STOP BITS"
                onPicked: (index) => AppState.stop_bits_index = index
            }
            GridLabel { text: "ENCODING" }
            GridField {
                objectName: "encodingField"
                width: 100
                model: AppState.encoding_list
                drop_up: true
                state_index: AppState.encoding_index
                Accessible.name: "ENCODING"
                onPicked: (index) => { AppState.encoding_index = index; AppState.encoding_selected(index) }
            }
        }
        BoxLayout {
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
            CheckBox {
                objectName: "closeOnDownloadCheck"
                BoxLayout.fixed_height: 22
                text: "CLOSE ON DOWNLOAD"
                font.pixelSize: 10
                padding: 0
                checked: AppState.close_on_download
                onClicked: {
                    AppState.close_on_download = !AppState.close_on_download
                    AppState.close_on_download_changed(AppState.close_on_download)
                }
            }
        }
    }
}
