import QtQuick
import Kelvo
import Kelvo.Ui

// The toolbar row: the chip selector, the settings entry and, at the end, the page tabs. A
// tab's click asks the window to open its page, or to close it when it is open.
BoxLayout {
    id: toolbar

    // The window's open page, for the tabs' state.
    property int active_page: 0
    signal page_selected(int page)

    spacing: 10

    ChoiceField {
        id: chipField
        objectName: "chipField"
        caption: "CHIP"
        field.width: 150
        field.model: AppState.chip_list
        current_index: AppState.chip_index
        BoxLayout.horizontal_stretch: 0
        onPicked: (index) => { AppState.chip_index = index; AppState.chip_selected(index) }
    }
    PanelButton {
        objectName: "globalSettingsButton"
        text: "Global Settings"
        BoxLayout.fixed_height: 24
        onClicked: AppState.settings_open_counter = AppState.settings_open_counter + 1
    }
    Item {
        BoxLayout.horizontal_stretch: 1
        BoxLayout.minimum_width: 0
    }
    PanelButton {
        objectName: "autoTab"
        text: "AUTO SCRIPT"
        active: toolbar.active_page === 1
        lamp: true
        lamp_lit: toolbar.active_page === 1 || AppState.auto_running
        lamp_colour: toolbar.active_page !== 1 && AppState.auto_running ? Theme.lamp_amber : Theme.lamp_green
        BoxLayout.fixed_height: 24
        onClicked: toolbar.page_selected(1)
    }
    PanelButton {
        objectName: "debugTab"
        text: "DEBUG"
        active: toolbar.active_page === 2
        lamp: true
        lamp_lit: toolbar.active_page === 2
        BoxLayout.fixed_height: 24
        onClicked: toolbar.page_selected(2)
    }
    PanelButton {
        objectName: "scopeTab"
        text: "SCOPE"
        active: toolbar.active_page === 3
        lamp: true
        lamp_lit: toolbar.active_page === 3 || AppState.scope_running
        lamp_colour: toolbar.active_page !== 3 && AppState.scope_running ? Theme.lamp_amber : Theme.lamp_green
        BoxLayout.fixed_height: 24
        onClicked: toolbar.page_selected(3)
    }
}
