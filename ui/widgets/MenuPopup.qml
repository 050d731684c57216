import QtQuick
import Kelvo
import Kelvo.Ui

// A popup menu on the drop-down plate: a column of entries and section captions, 3 px in from
// the plate's edges, 210 wide and as high as the column. Its owner builds a fresh one for
// every opening. An entry runs its action through run(), which closes the menu first; a
// click outside or Escape closes it without action; a click inside that hits no entry leaves
// it open.
PopupFrame {
    id: menu

    default property alias entries: column.data

    // Closes the menu, then does what the chosen entry stands for.
    function run(action: var) {
        close()
        action()
    }

    width: 210
    height: column.implicitHeight
    panel.objectName: "menuPanel"
    panel_colour: Theme.theme_popup_background
    border_colour: Theme.theme_popup_border
    shadow_colour: Theme.theme_popup_shadow
    shadow_blur: 10

    content: BoxLayout {
        id: column
        width: menu.width
        height: implicitHeight
        orientation: Qt.Vertical
        margins: 3
        // The entries take the pointer only once the menu stands in its place: while it is
        // being shown it briefly lies at the window's corner, and an entry that saw the
        // pointer there would keep its hover look.
        enabled: menu.opened
    }
}
