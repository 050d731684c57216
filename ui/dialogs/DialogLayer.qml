import QtQuick
import Kelvo
import Kelvo.Ui

// The two dialogs of the main window and what opens them. The window places this over its
// whole area. Every change of AppState.settings_open_counter opens "Global Settings", every
// change of AppState.close_confirm_counter the "WARNING" popup: a fresh instance each time,
// replacing one still open, placed once at opening, centred across the window with a third
// of the free height above it.
Item {
    id: layer

    // The dialogs shown last; null once they closed.
    property SettingsDialog settings_dialog: null
    property ConfirmAbortPopup confirm_popup: null

    // The counter values already answered. The values present when the window starts open
    // nothing.
    property int seen_settings_counter: 0
    property int seen_confirm_counter: 0

    function open_settings() {
        const dialog = settings_component.createObject(settings_place, {
            parent: settings_place,
            row_count_text: String(AppState.row_count),
            log_size_text: String(AppState.log_size),
            timestamp_on: AppState.show_timestamps,
            dark_mode_on: !AppState.day_theme,
            note_text: ""
        })
        const previous = settings_dialog
        settings_dialog = null
        if (previous)
            previous.close()
        settings_dialog = dialog as SettingsDialog
        settings_dialog.x = (settings_place.width - settings_dialog.width) / 2
        settings_dialog.y = (settings_place.height - settings_dialog.height) / 3
        settings_dialog.open()
    }

    function open_confirm() {
        const popup = confirm_component.createObject(confirm_place, { parent: confirm_place })
        const previous = confirm_popup
        confirm_popup = null
        if (previous)
            previous.close()
        confirm_popup = popup as ConfirmAbortPopup
        confirm_popup.x = (confirm_place.width - confirm_popup.width) / 2
        confirm_popup.y = (confirm_place.height - confirm_popup.height) / 3
        confirm_popup.open()
    }

    Component.onCompleted: {
        seen_settings_counter = AppState.settings_open_counter
        seen_confirm_counter = AppState.close_confirm_counter
    }

    Connections {
        target: AppState
        function onSettings_open_counterChanged() {
            if (AppState.settings_open_counter === layer.seen_settings_counter)
                return
            layer.seen_settings_counter = AppState.settings_open_counter
            layer.open_settings()
        }
        function onClose_confirm_counterChanged() {
            if (AppState.close_confirm_counter === layer.seen_confirm_counter)
                return
            layer.seen_confirm_counter = AppState.close_confirm_counter
            layer.open_confirm()
        }
    }

    Component {
        id: settings_component
        SettingsDialog {}
    }
    Component {
        id: confirm_component
        ConfirmAbortPopup {}
    }

    // The dialogs' parents, spanning the window.
    Item {
        id: settings_place
        objectName: "settingsPlace"
        anchors.fill: parent
    }
    Item {
        id: confirm_place
        objectName: "confirmPlace"
        anchors.fill: parent
    }
}
