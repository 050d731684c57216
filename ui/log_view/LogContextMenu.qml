import QtQuick
import Kelvo
import Kelvo.Ui

// The log's context menu: "Copy" and "Clear Log", on the plate and with the entries of the
// window's other menus, so that it looks, reads to a screen reader and answers the pointer as
// they do. An entry closes the menu before it raises its callback, so the controller's answer
// never lands under an open menu. The log builds a new one for each right press (the plate
// destroys itself when it closes).
MenuPopup {
    id: menu

    width: 160

    MenuEntry {
        objectName: "logMenuCopy"
        text: "Copy"
        onClicked: menu.run(() => AppState.copy_selection())
    }
    MenuEntry {
        objectName: "logMenuClear"
        text: "Clear Log"
        onClicked: menu.run(() => AppState.clear_log())
    }
}
