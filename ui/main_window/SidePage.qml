import QtQuick
import QtQuick.Controls.Basic
import Kelvo
import Kelvo.Ui

// The side page beside the log: the open page's title with the "×" that closes it, over the
// page itself (auto script or debug) in a view that scrolls when the page needs more room
// than the window gives it. 0 wide, and so invisible, while no such page is open.
Item {
    id: side
    objectName: "modePanel"

    // The window's open page: 1 auto script, 2 debug, 4 eFuse open this page.
    property int active_page: 0
    readonly property bool open: active_page === 1 || active_page === 2 || active_page === 4
    readonly property string title: active_page === 1 ? "AUTO SCRIPT" : active_page === 2 ? "DEBUG"
                                                                                      : active_page === 4 ? "EFUSE" : ""
    signal close_clicked()

    visible: open
    clip: true

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Theme.pick("#E9ECEF", "#303236")
        border.color: Theme.theme_frame_colour
    }

    BoxLayout {
        objectName: "sideColumn"
        anchors.fill: parent
        orientation: Qt.Vertical
        margins: 4
        spacing: 5

        BoxLayout {
            objectName: "sideHeader"
            BoxLayout.fixed_height: 26
            left_margin: 6
            spacing: 6
            Rectangle {
                BoxLayout.fixed_width: 8
                BoxLayout.fixed_height: 8
                radius: 4
                color: Theme.theme_led_on_colour
            }
            CaptionLabel {
                objectName: "sidePageTitle"
                BoxLayout.horizontal_stretch: 1
                BoxLayout.minimum_width: 0
                text: side.title
                font.pixelSize: 12
            }
            PanelButton {
                objectName: "sidePageCloseButton"
                BoxLayout.fixed_width: 34
                BoxLayout.fixed_height: 26
                text: "\u00D7"
                onClicked: side.close_clicked()
            }
        }
        Rectangle {
            id: pageFrame
            BoxLayout.vertical_stretch: 1
            BoxLayout.minimum_height: 0
            color: "transparent"
            border.color: Theme.theme_frame_colour
            radius: 2

            Flickable {
                id: view
                objectName: "sidePageView"
                x: 1
                y: 1
                width: Math.max(pageFrame.width - 2, 0)
                height: Math.max(pageFrame.height - 2, 0)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: Math.max(height, page.item ? (page.item as Item).implicitHeight + 8 : 0)
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                Loader {
                    id: page
                    x: 3
                    y: 4
                    width: Math.max(view.width - 4, 0)
                    height: Math.max(view.contentHeight - 8, 0)
                    active: side.active_page === 1 || side.active_page === 2
                    sourceComponent: side.active_page === 1 ? autoPage : debugPage
                }
            }
        }
    }

    Component {
        id: autoPage
        AutoPage {}
    }
    Component {
        id: debugPage
        DebugPage {}
    }
}
