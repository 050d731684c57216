import QtQuick
import QtQuick.Window
import Kelvo
import Kelvo.Ui

// The main window. It only composes: the header bar over the body, whose column holds the
// toolbar, the main area, the command row, the lower panel and the status line; the page
// selection; the port list's refresh; and the dialogs over everything. It draws its own
// title bar (in the header), whose buttons the controller carries out.
Window {
    id: window
    width: 1200
    height: 760
    minimumWidth: 1172
    minimumHeight: 614
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    title: AppState.window_title
    color: Theme.pick("#D9DCE0", "#2B2D30")

    Component.onCompleted: AppState.dark_mode_row_visible = true

    // The page that is open: 0 none, 1 auto script, 2 debug, 3 scope, 4 eFuse. A second
    // selection of the open page closes it; the eFuse page opens only while it is enabled.
    property int active_page: 0
    function select_page(page) {
        if (page === 4 && !AppState.efuse_enabled)
            return
        active_page = active_page === page ? 0 : page
        AppState.layout_mode = active_page === 3 ? 1 : (active_page === 4 ? 2 : 0)
        AppState.layout_mode_b = active_page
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
            objectName: "body"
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
                active_page: window.active_page
                BoxLayout.vertical_stretch: 1
                BoxLayout.minimum_height: 0
                onPage_closed: window.select_page(window.active_page)
            }
            CommandRow {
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

    // The window's outline, drawn only while the window is not maximised.
    Rectangle {
        objectName: "windowOutline"
        anchors.fill: parent
        z: 100
        visible: !AppState.window_cover_off
        color: "transparent"
        border.width: 1
        border.color: Theme.theme_frame_colour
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
