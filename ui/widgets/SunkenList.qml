import QtQuick
import QtQuick.Controls.Basic
import Kelvo.Ui

// A list on a sunken screen: rows stacked top to bottom with `padding` around them and
// `spacing` between them. It scrolls by the wheel and the scroll bars only: a press on a row
// belongs to the row, so dragging never moves the list. A bar shows while the rows do not fit
// that way. The content is never smaller than the screen, and never narrower than the widest
// row reports (rows call report_row_width).
FramedPanel {
    id: frame

    property alias model: list.model
    property alias delegate: list.delegate
    property real padding: 0
    property real spacing: 0
    readonly property alias view: list
    // The width a row gets: the content's less the padding on both sides.
    readonly property real row_width: Math.max(0, list.contentWidth - 2 * padding)

    // The widest minimum width a row has reported since the rows were last rebuilt.
    property real widest_row: 0
    function report_row_width(width: real) {
        if (width > widest_row)
            widest_row = width
    }

    // Moves the view by (dx, dy) pixels, kept within the content.
    function scroll_by(dx: real, dy: real) {
        const max_x = Math.max(0, list.contentWidth - list.width)
        const max_y = Math.max(0, list.contentHeight + list.topMargin + list.bottomMargin - list.height)
        list.contentX = Math.min(Math.max(list.contentX + dx, 0), max_x)
        list.contentY = Math.min(Math.max(list.contentY + dy, -list.topMargin), max_y - list.topMargin)
    }

    Connections {
        target: frame.model as QtObject
        ignoreUnknownSignals: true
        function onModelReset() { frame.widest_row = 0 }
    }
    onModelChanged: widest_row = 0

    ListView {
        id: list
        width: frame.screen.width
        height: frame.screen.height
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        topMargin: frame.padding
        bottomMargin: frame.padding
        spacing: frame.spacing
        contentWidth: Math.max(width, frame.widest_row + 2 * frame.padding)

        ScrollBar.vertical: ViewScrollBar { objectName: "verticalBar" }
        ScrollBar.horizontal: ViewScrollBar { objectName: "horizontalBar" }
    }
    // Only the wheel: presses, clicks and hovering go on to the rows under it.
    MouseArea {
        anchors.fill: list
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            const turn = WheelTurn.view_pixels(wheel.pixelDelta, wheel.angleDelta, wheel.modifiers)
            frame.scroll_by(-turn.x, -turn.y)
        }
    }
}
