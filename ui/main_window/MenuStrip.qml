import QtQuick
import Kelvo
import Kelvo.Ui

// The window's menu bar: "EDIT", "OPTION" and "HELP" in a small framed strip, with engraved
// dividers between them, exactly as wide as its titles. A title builds its menu afresh and
// shows it 1 px right of the title and 2 px under the strip, after closing the menu it showed
// before. Every entry closes its menu, then raises its AppState callback.
ChromeStrip {
    id: strip

    // The menu each title showed last; null once it closed.
    property MenuPopup edit_menu: null
    property MenuPopup option_menu: null
    property MenuPopup help_menu: null
    // The titles and the grooves between them fill the strip's height inside its border.
    readonly property int title_height: 26

    // Shows a new instance of `menu` under `title`, after closing `previous`.
    function open_menu(menu: Component, title: Item, previous: MenuPopup): MenuPopup {
        const shown = menu.createObject(strip, { parent: strip, x: title.x + 1, y: 30 }) as MenuPopup
        if (previous)
            previous.close()
        shown.open()
        return shown
    }

    implicitWidth: row.implicitWidth
    implicitHeight: 28
    base_line_name: "menuStripLine"

    BoxLayout {
        id: row
        width: strip.width
        height: strip.height
        margins: 1

        MenuButton {
            id: edit_title
            objectName: "editMenuButton"
            text: "EDIT"
            BoxLayout.fixed_width: implicitWidth
            BoxLayout.fixed_height: strip.title_height
            onClicked: strip.edit_menu = strip.open_menu(edit_component, edit_title, strip.edit_menu)
        }
        DividerLine {
            BoxLayout.fixed_width: 2
            BoxLayout.fixed_height: strip.title_height
        }
        MenuButton {
            id: option_title
            objectName: "optionMenuButton"
            text: "OPTION"
            BoxLayout.fixed_width: implicitWidth
            BoxLayout.fixed_height: strip.title_height
            onClicked: strip.option_menu = strip.open_menu(option_component, option_title, strip.option_menu)
        }
        DividerLine {
            BoxLayout.fixed_width: 2
            BoxLayout.fixed_height: strip.title_height
        }
        MenuButton {
            id: help_title
            objectName: "helpMenuButton"
            text: "HELP"
            BoxLayout.fixed_width: implicitWidth
            BoxLayout.fixed_height: strip.title_height
            onClicked: strip.help_menu = strip.open_menu(help_component, help_title, strip.help_menu)
        }
    }

    Component {
        id: edit_component
        MenuPopup {
            id: edit
            objectName: "editMenu"
            MenuEntry {
                text: "Clear Log"
                onClicked: edit.run(() => AppState.clear_log())
            }
            MenuEntry {
                text: "Clear Auto Log"
                onClicked: edit.run(() => AppState.clear_auto_log())
            }
            MenuSectionCaption {
                text: "HISTORY COMMANDS"
            }
            MenuEntry {
                text: "Clear"
                onClicked: edit.run(() => AppState.history_clear_clicked())
            }
            MenuEntry {
                text: "Save"
                onClicked: edit.run(() => AppState.history_save())
            }
            MenuEntry {
                text: "Load"
                onClicked: edit.run(() => AppState.history_load())
            }
        }
    }
    Component {
        id: option_component
        MenuPopup {
            id: option
            objectName: "optionMenu"
            MenuEntry {
                text: "Global Settings"
                // The window opens the settings dialog on every change of the counter; at
                // its largest value it stays, rather than wrap round.
                onClicked: option.run(() => {
                    if (AppState.settings_open_counter < 2147483647)
                        AppState.settings_open_counter = AppState.settings_open_counter + 1
                })
            }
        }
    }
    Component {
        id: help_component
        MenuPopup {
            id: help
            objectName: "helpMenu"
            MenuEntry {
                text: "Get Script Format"
                onClicked: help.run(() => AppState.open_script_format())
            }
        }
    }
}
