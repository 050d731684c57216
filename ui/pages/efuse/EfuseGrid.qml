pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Kelvo
import Kelvo.Ui

// The eFuse map as a grid: the column labels "0" to "F" stay on top while the rows, one per
// 16 bytes of AppState.efuse_row_labels, scroll below them. The grid draws nothing but its
// labels, cells and scroll bars: the background is the map view's. It starts at the top left
// each time it is built.
BoxLayout {
    id: grid
    objectName: "efuseGrid"

    orientation: Qt.Vertical
    margins: 4
    spacing: 2

    EfuseMapBytes {
        id: map_bytes
    }

    BoxLayout {
        objectName: "efuseHeaderRow"
        spacing: 2

        // Above the row labels.
        Item {
            BoxLayout.minimum_width: 52
            BoxLayout.preferred_width: 0
            BoxLayout.maximum_width: 52
            BoxLayout.horizontal_stretch: 1
            BoxLayout.minimum_height: 0
            BoxLayout.vertical_stretch: 1
        }
        Repeater {
            model: ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"]
            Text {
                required property string modelData
                objectName: "efuseColumnLabel"
                BoxLayout.minimum_width: 30
                BoxLayout.maximum_width: 30
                text: modelData
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.mono_family
                font.pixelSize: Theme.text_size
                color: Theme.theme_muted_colour
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Item {
            BoxLayout.minimum_width: 0
            BoxLayout.preferred_width: 0
            BoxLayout.horizontal_stretch: 1
            BoxLayout.minimum_height: 0
            BoxLayout.vertical_stretch: 1
        }
    }

    Item {
        id: scroll_area
        objectName: "efuseMapScroll"
        BoxLayout.minimum_height: 50
        BoxLayout.preferred_height: 0
        BoxLayout.vertical_stretch: 1
        BoxLayout.minimum_width: 0

        // The rows move by the wheel and the bars only: a press in a cell belongs to the
        // cell, so dragging selects text there and never pans the map.
        Flickable {
            id: rows_view
            objectName: "efuseRowsView"
            width: scroll_area.width
            height: scroll_area.height
            interactive: false
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: Math.max(width, stack.minimum_width)
            contentHeight: Math.max(height, stack.minimum_height)
            ScrollBar.vertical: ViewScrollBar { objectName: "efuseVerticalBar" }
            ScrollBar.horizontal: ViewScrollBar { objectName: "efuseHorizontalBar" }

            // Never scrolled past an end, also when a smaller map or a larger window leaves
            // less to scroll.
            function clamp_offsets() {
                contentX = Math.max(0, Math.min(contentX, contentWidth - width))
                contentY = Math.max(0, Math.min(contentY, contentHeight - height))
            }
            onContentWidthChanged: clamp_offsets()
            onContentHeightChanged: clamp_offsets()
            onWidthChanged: clamp_offsets()
            onHeightChanged: clamp_offsets()

            WheelScroller {
                view: rows_view
            }

            BoxLayout {
                id: stack
                objectName: "efuseRowStack"
                width: rows_view.contentWidth
                height: rows_view.contentHeight
                orientation: Qt.Vertical
                spacing: 2
                alignment: BoxLayout.Start

                Repeater {
                    model: AppState.efuse_row_labels
                    EfuseGridRow {
                        bytes: map_bytes
                    }
                }
            }
        }
    }
}
