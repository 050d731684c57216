import QtQuick
import QtQuick.Controls.Basic
import Kelvo
import Kelvo.Ui

// The side page beside the log: a raised card with the open page's title and the "×" that
// closes it, over a sunken area whose view scrolls when the page needs more room than the
// window gives it. The pages are built once and kept; a closed page takes no room and draws
// nothing, and the whole side page is 0 wide and hidden while none of its pages is open.
Item {
    id: side
    objectName: "modePanel"

    // The window's open page (a WindowPage): the auto-script, debug and eFuse pages open here.
    property int active_page: WindowPage.NoPage
    readonly property bool open: active_page === WindowPage.AutoScript || active_page === WindowPage.Debug
                                 || active_page === WindowPage.Efuse
    readonly property string title: active_page === WindowPage.AutoScript ? "AUTO SCRIPT"
                                  : active_page === WindowPage.Debug ? "DEBUG"
                                  : active_page === WindowPage.Efuse ? "EFUSE" : ""
    signal close_clicked()

    visible: open
    // A page opens at its top.
    onActive_pageChanged: {
        view.contentX = 0
        view.contentY = 0
    }

    PagePanel {
        objectName: "sidePageFrame"
        width: side.width
        height: side.height
        padding: 4
        spacing: 5

        BoxLayout {
            objectName: "sidePageHeader"
            BoxLayout.fixed_height: 26
            left_margin: 6
            spacing: 6

            // An always-lit green lamp before the title.
            StatusDot {
                objectName: "sidePageLamp"
                BoxLayout.fixed_width: 8
                BoxLayout.horizontal_stretch: 1
                diameter: 8
                colour: Theme.lamp_green
            }
            CaptionLabel {
                objectName: "sidePageTitle"
                BoxLayout.horizontal_stretch: 1
                text: side.title
                font.pixelSize: Theme.detail_size
            }
            PanelButton {
                objectName: "sidePageCloseButton"
                BoxLayout.fixed_width: 34
                BoxLayout.fixed_height: 26
                text: "\u00D7"
                onClicked: side.close_clicked()
            }
        }

        // The sunken area of the pages.
        Rectangle {
            id: pageFrame
            objectName: "sidePageArea"
            BoxLayout.vertical_stretch: 1
            BoxLayout.minimum_height: 0
            BoxLayout.preferred_height: 0
            BoxLayout.minimum_width: 0
            BoxLayout.preferred_width: 0
            radius: 4
            border.width: 1
            border.color: Theme.theme_frame_colour
            color: Theme.page_area_background

            Flickable {
                id: view
                objectName: "sidePageView"
                x: 1
                y: 1
                width: Math.max(0, pageFrame.width - 2)
                height: Math.max(0, pageFrame.height - 2)
                clip: true
                // The wheel and the scroll bars move the view; the pointer does not drag it.
                interactive: false
                // As large as the view, or as the open page needs where that is larger.
                contentWidth: Math.max(width, pages.minimum_width)
                contentHeight: Math.max(height, pages.minimum_height)
                ScrollBar.vertical: ViewScrollBar { objectName: "sidePageVerticalBar" }
                ScrollBar.horizontal: ViewScrollBar { objectName: "sidePageHorizontalBar" }

                WheelScroller {
                    view: view
                }

                // Never scrolled past an end, also when the page or the window shrinks.
                function clamp_offsets() {
                    contentX = Math.max(0, Math.min(contentX, contentWidth - width))
                    contentY = Math.max(0, Math.min(contentY, contentHeight - height))
                }
                onContentWidthChanged: clamp_offsets()
                onContentHeightChanged: clamp_offsets()
                onWidthChanged: clamp_offsets()
                onHeightChanged: clamp_offsets()

                // A field that takes the keys (by Tab, most often) is scrolled into view, as
                // little as need be, so that the user sees where the typing goes.
                function show_focused() {
                    // The whole field, not only its text inside the frame: the outermost
                    // element below the pages that holds the keys (the field's focus scope).
                    let shown = side.Window.activeFocusItem
                    let up = shown === null ? null : shown.parent
                    for (; up !== null && up !== pages; up = up.parent) {
                        if (up.activeFocus)
                            shown = up
                    }
                    if (up === null)
                        return
                    const r = shown.mapToItem(pages, 0, 0, shown.width, shown.height)
                    if (r.y < contentY)
                        contentY = r.y
                    else if (r.y + r.height > contentY + height)
                        contentY = r.y + r.height - height
                    if (r.x < contentX)
                        contentX = r.x
                    else if (r.x + r.width > contentX + width)
                        contentX = r.x + r.width - width
                    clamp_offsets()
                }
                Connections {
                    target: side.Window.window
                    function onActiveFocusItemChanged() { view.show_focused() }
                }

                // One page under the other; only the open one has a height.
                BoxLayout {
                    id: pages
                    objectName: "sidePageColumn"
                    width: view.contentWidth
                    height: view.contentHeight
                    orientation: Qt.Vertical
                    top_margin: 4
                    bottom_margin: 4
                    left_margin: 3
                    right_margin: 1
                    alignment: BoxLayout.Start

                    DebugPage {
                        objectName: "debugPage"
                        visible: side.active_page === WindowPage.Debug
                        BoxLayout.fixed_height: visible ? preferred_height : 0
                    }
                    // The eFuse page, built only while it is open: the shipped program keeps
                    // it switched off, and then nothing of it may reach a screen reader.
                    Loader {
                        id: efusePage
                        objectName: "efusePageLoader"
                        active: side.active_page === WindowPage.Efuse
                        BoxLayout.minimum_width: efusePage.item ? (efusePage.item as EfusePage).page_minimum_width : 0
                        BoxLayout.fixed_height: efusePage.item ? (efusePage.item as EfusePage).page_height : 0
                        sourceComponent: EfusePage {
                            button_width: 155
                            button_gap: 6
                        }
                    }
                    AutoPage {
                        objectName: "autoPage"
                        visible: side.active_page === WindowPage.AutoScript
                        button_width: 155
                        button_gap: 6
                        BoxLayout.fixed_height: visible ? Math.max(preferred_height, 520) : 0
                    }
                }
            }
        }
    }
}
