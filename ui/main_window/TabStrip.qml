import QtQuick
import Kelvo
import Kelvo.Ui

// The page tabs at the end of the toolbar: "AUTO", "DBG", "SCOPE" and, only while the eFuse
// feature is switched on, "EFUSE", packed against the right end 8 px apart. A tab stays
// pressed in while its page is open; its lamp is green while the page is open, amber while the
// page's job runs with the page closed, and dark otherwise. A click asks for the tab's page,
// which closes it when it is already open.
BoxLayout {
    id: tabs

    // The window's open page (a WindowPage).
    property int active_page: WindowPage.NoPage
    signal page_selected(int page)
    // Every tab's height, and the width it takes at least.
    readonly property int tab_height: 26
    readonly property int tab_minimum_width: 86

    spacing: 8
    alignment: BoxLayout.End

    PanelButton {
        objectName: "autoTab"
        text: "AUTO"
        active: tabs.active_page === WindowPage.AutoScript
        lamp: true
        lamp_lit: tabs.active_page === WindowPage.AutoScript || AppState.auto_running
        lamp_colour: tabs.active_page !== WindowPage.AutoScript && AppState.auto_running ? Theme.lamp_amber : Theme.lamp_green
        BoxLayout.minimum_width: tabs.tab_minimum_width
        BoxLayout.fixed_height: tabs.tab_height
        onClicked: tabs.page_selected(WindowPage.AutoScript)
    }
    PanelButton {
        objectName: "debugTab"
        text: "DBG"
        active: tabs.active_page === WindowPage.Debug
        lamp: true
        lamp_lit: tabs.active_page === WindowPage.Debug
        BoxLayout.minimum_width: tabs.tab_minimum_width
        BoxLayout.fixed_height: tabs.tab_height
        onClicked: tabs.page_selected(WindowPage.Debug)
    }
    PanelButton {
        objectName: "scopeTab"
        text: "SCOPE"
        active: tabs.active_page === WindowPage.Scope
        lamp: true
        lamp_lit: tabs.active_page === WindowPage.Scope || AppState.scope_running
        lamp_colour: tabs.active_page !== WindowPage.Scope && AppState.scope_running ? Theme.lamp_amber : Theme.lamp_green
        BoxLayout.minimum_width: tabs.tab_minimum_width
        BoxLayout.fixed_height: tabs.tab_height
        onClicked: tabs.page_selected(WindowPage.Scope)
    }
    // The eFuse tab exists only while the feature is switched on, which start-up never does.
    Loader {
        objectName: "efuseTabLoader"
        active: AppState.efuse_enabled
        BoxLayout.minimum_width: tabs.tab_minimum_width
        BoxLayout.fixed_height: tabs.tab_height
        // The loaded tab reads the strip it stands in.
        // qmllint disable unqualified
        sourceComponent: PanelButton {
            objectName: "efuseTab"
            text: "EFUSE"
            active: tabs.active_page === WindowPage.Efuse
            lamp: true
            lamp_lit: tabs.active_page === WindowPage.Efuse
            onClicked: tabs.page_selected(WindowPage.Efuse)
        }
        // qmllint enable unqualified
    }
}
