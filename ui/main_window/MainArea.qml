import QtQuick
import Kelvo
import Kelvo.Ui

// The main area: on the left the live log, or the scope or the eFuse map while its page is
// open; on the right the side page (auto script, debug or eFuse), 348 wide while one is open.
BoxLayout {
    id: area

    // The window's open page (a WindowPage).
    property int active_page: WindowPage.NoPage
    readonly property bool side_open: active_page === WindowPage.AutoScript || active_page === WindowPage.Debug
                                      || active_page === WindowPage.Efuse
    // The side page's "×".
    signal page_closed()

    spacing: side_open ? 8 : 0

    Item {
        id: left
        objectName: "leftArea"
        BoxLayout.horizontal_stretch: 1
        BoxLayout.minimum_width: 0
        BoxLayout.minimum_height: 0

        LogPanel {
            width: left.width
            height: left.height
            visible: AppState.layout_mode === LayoutMode.LogPanel
        }
        // The scope page lives as long as the window; another page only hides it, so coming
        // back finds its cards scrolled where they were left.
        ScopePage {
            width: left.width
            height: left.height
            visible: AppState.layout_mode === LayoutMode.ScopePanel
        }
        // The eFuse map, while the eFuse page is open.
        Loader {
            objectName: "efuseMapLoader"
            width: left.width
            height: left.height
            active: AppState.layout_mode === LayoutMode.EfuseMap
            sourceComponent: EfuseMapView {}
        }
    }
    SidePage {
        active_page: area.active_page
        BoxLayout.fixed_width: area.side_open ? 348 : 0
        BoxLayout.minimum_height: 0
        onClose_clicked: area.page_closed()
    }
}
