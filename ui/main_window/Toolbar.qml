import QtQuick
import Kelvo
import Kelvo.Ui

// The toolbar row: the chip selector (at least 176 wide, never wider than it needs), the menu
// strip (exactly as wide as its titles) and the page tabs, which take the rest of the row and
// stand at its right end. A tab's click asks the window to open its page, or to close it when
// it is open.
BoxLayout {
    id: toolbar

    // The window's open page (a WindowPage), for the tabs' state.
    property int active_page: WindowPage.NoPage
    signal page_selected(int page)

    spacing: 10

    ChipSelector {
        objectName: "chipSelector"
        BoxLayout.minimum_width: 176
        BoxLayout.horizontal_stretch: 0
        BoxLayout.fixed_height: 26
    }
    MenuStrip {
        id: menu_strip
        objectName: "menuStrip"
        BoxLayout.fixed_width: menu_strip.implicitWidth
        BoxLayout.fixed_height: 28
    }
    TabStrip {
        objectName: "tabStrip"
        active_page: toolbar.active_page
        BoxLayout.horizontal_stretch: 1
        onPage_selected: (page) => toolbar.page_selected(page)
    }
}
