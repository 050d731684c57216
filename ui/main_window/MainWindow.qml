import QtQuick
import QtQuick.Window
import Kelvo
import Kelvo.Ui

// The main window. It only composes: the header bar over the body, whose column holds the
// toolbar, the main area, the command row, the lower panel and the status line; the page
// selection; the port list's refresh; and the dialogs over everything. It has no frame from
// the window system: the header is its title bar, whose buttons the controller carries out,
// and a 6 px border along its edges resizes it.
Window {
    id: window
    width: 1200
    height: 760
    minimumWidth: 1172
    minimumHeight: 614
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    title: AppState.window_title
    color: Theme.window_background

    // First of the window's children, so that every text made after it starts from the
    // default font.
    WindowChrome {
        id: chrome
        objectName: "windowChrome"
        window: window
        icon: "../images/logo.png"
        default_font.family: Theme.default_family
        default_font.pixelSize: Theme.text_size
    }

    // The window's start-up: the scheme of Qt's own scroll bars and dialogs follows the
    // window's theme from now on, not the desktop's; the settings show their "Dark Mode:" row.
    Component.onCompleted: {
        Theme.apply_scheme(!AppState.day_theme)
        AppState.dark_mode_row_visible = true
    }

    // What the window's change handlers watch.
    readonly property int close_confirm_binding: AppState.close_confirm_counter
    readonly property bool day_theme_binding: AppState.day_theme
    onDay_theme_bindingChanged: Theme.apply_scheme(!AppState.day_theme)
    readonly property real main_area_height: mainArea.height

    // The page that is open (a WindowPage). A second selection of the open page closes it;
    // the eFuse page opens only while it is enabled.
    property int active_page: WindowPage.NoPage
    function select_page(page) {
        if (page === WindowPage.Efuse && !AppState.efuse_enabled)
            return
        active_page = active_page === page ? WindowPage.NoPage : page
        AppState.layout_mode = active_page === WindowPage.Scope ? LayoutMode.ScopePanel
                             : active_page === WindowPage.Efuse ? LayoutMode.EfuseMap : LayoutMode.LogPanel
        AppState.layout_mode_b = active_page
    }

    // The keys never stay with an element that is hidden, switched off or gone: they go to
    // CMD, or back to the element that held them before a dialog or popup opened.
    FocusKeeper {
        home: commandRow.field
    }

    // The port list follows the machine's ports once a second.
    Timer {
        interval: 1000
        running: true
        repeat: true
        onTriggered: AppState.refresh_ports()
    }

    BoxLayout {
        objectName: "outerColumn"
        width: window.width
        height: window.height
        orientation: Qt.Vertical
        margins: AppState.frame_margin

        HeaderBar {
            BoxLayout.fixed_height: 34
        }
        BoxLayout {
            objectName: "bodyColumn"
            orientation: Qt.Vertical
            margins: 10
            spacing: 8
            BoxLayout.vertical_stretch: 1
            BoxLayout.minimum_height: 0

            Toolbar {
                active_page: window.active_page
                BoxLayout.fixed_height: 28
                onPage_selected: (page) => window.select_page(page)
            }
            MainArea {
                id: mainArea
                active_page: window.active_page
                BoxLayout.vertical_stretch: 1
                BoxLayout.minimum_height: 0
                onPage_closed: window.select_page(window.active_page)
            }
            CommandRow {
                id: commandRow
                BoxLayout.fixed_height: 24
            }
            LowerPanel {
                BoxLayout.fixed_height: 120
            }
            StatusLine {
                BoxLayout.fixed_height: 30
            }
        }
    }

    // The window's edge, a 1 px line over everything, while the window is not maximised.
    Loader {
        objectName: "windowOutlineSlot"
        anchors.fill: parent
        active: !AppState.window_cover_off
        sourceComponent: Rectangle {
            objectName: "windowOutline"
            color: "transparent"
            border.width: 1
            border.color: Theme.window_outline
        }
    }

    ResizeBorder {
        objectName: "resizeBorder"
        anchors.fill: parent
        chrome: chrome
        enabled: window.visibility === Window.Windowed
    }

    // "Global Settings" and the WARNING popup, opened by their AppState counters.
    DialogLayer {
        objectName: "dialogLayer"
        anchors.fill: parent
        z: 200
    }

    // File dialogs and the question the controller asks for.
    DesktopDialogs {}
}
