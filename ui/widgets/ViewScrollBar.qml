pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Kelvo.Ui

// The standard scroll bar of the window's scrolling views and lists, attached to a Flickable
// (or a ListView): a 14 px band along its edge, there only while the content is longer than
// the view. A thin thumb, never shorter than 16 px, runs between two 16 px end zones and
// widens under the pointer; the pointer over the bar also fills its track and shows an arrow
// at either end, and a click on an arrow moves the view 10 px towards that end, never past it.
// Its colours follow the light or dark scheme (Theme.scroll_dark), as the desktop's own
// scroll bars would, not the colours of the window's theme. Screen readers do not find it:
// they reach what the view holds through the view itself.
ScrollBar {
    id: bar
    Accessible.ignored: true

    // The view the bar is attached to, and its other bar: while that one shows too, this one
    // stops short of the corner where they meet.
    readonly property Flickable view: bar.parent as Flickable
    readonly property Item other: view === null ? null : vertical ? view.ScrollBar.horizontal : view.ScrollBar.vertical
    readonly property real corner: other !== null && other.visible ? 14 : 0
    // The bar's length, up to the corner.
    readonly property real length: (vertical ? height : width) - corner
    // Under the pointer: the track fills, the thumb widens and the arrows show.
    readonly property bool hot: hovered || pressed
    property real thickness: hot ? 6 : 2
    Behavior on thickness {
        NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    policy: ScrollBar.AsNeeded
    visible: size < 1.0
    hoverEnabled: true
    implicitWidth: 14
    implicitHeight: 14
    padding: 0
    topPadding: vertical ? 16 : 0
    bottomPadding: vertical ? 16 + corner : 0
    leftPadding: vertical ? 0 : 16
    rightPadding: vertical ? 0 : 16 + corner
    bottomInset: vertical ? corner : 0
    rightInset: vertical ? 0 : corner
    minimumSize: length > 32 ? Math.min(1, 16 / (length - 32)) : 1

    // Moves the view by `by` pixels along the bar, kept between the start and the end of the
    // content.
    function step(by: real) {
        if (view === null)
            return
        if (vertical) {
            const top = view.originY - view.topMargin
            const range = Math.max(0, view.contentHeight + view.topMargin + view.bottomMargin - view.height)
            view.contentY = Math.max(top, Math.min(top + range, view.contentY + by))
        } else {
            const left = view.originX - view.leftMargin
            const range = Math.max(0, view.contentWidth + view.leftMargin + view.rightMargin - view.width)
            view.contentX = Math.max(left, Math.min(left + range, view.contentX + by))
        }
    }

    background: Rectangle {
        objectName: "scrollTrack"
        radius: 7
        color: bar.hot ? Theme.scroll_track_hover : "transparent"
    }

    // The thumb's far edge stays 10 px from the bar's near edge as it widens.
    contentItem: Item {
        implicitWidth: 14
        implicitHeight: 14

        Rectangle {
            objectName: "scrollThumb"
            x: bar.vertical ? 10 - width : 0
            y: bar.vertical ? 0 : 10 - height
            width: bar.vertical ? bar.thickness : parent.width
            height: bar.vertical ? parent.height : bar.thickness
            radius: bar.thickness / 2
            color: bar.pressed ? Theme.scroll_thumb_pressed : Theme.scroll_thumb
        }
    }

    // The arrows: towards the start (up or left) and towards the end (down or right), 8 × 6
    // on a vertical bar and 6 × 8 on a horizontal one.
    Repeater {
        model: [-1, 1]
        MouseArea {
            id: arrow
            required property int modelData
            readonly property bool forward: modelData > 0
            objectName: forward ? "scrollArrowForward" : "scrollArrowBack"
            x: bar.vertical ? 3 : (forward ? bar.length - 10 : 4)
            y: bar.vertical ? (forward ? bar.length - 10 : 4) : 3
            width: bar.vertical ? 8 : 6
            height: bar.vertical ? 6 : 8
            visible: bar.hot
            hoverEnabled: true
            onClicked: bar.step(10 * modelData)

            // A triangle with rounded corners pointing the arrow's way, darker (by night
            // brighter) under the pointer, a little smaller while pressed.
            Canvas {
                id: icon
                property color fill: arrow.containsMouse && !arrow.pressed ? Theme.scroll_thumb_pressed
                                                                           : Theme.scroll_thumb
                Behavior on fill { ColorAnimation { duration: 150 } }
                anchors.centerIn: parent
                width: arrow.pressed ? arrow.width - 2 : arrow.width
                height: width * arrow.height / arrow.width
                Behavior on width {
                    NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
                }
                onFillChanged: requestPaint()
                onWidthChanged: requestPaint()
                onPaint: {
                    const w = width
                    const h = height
                    // The three corners, the point last.
                    const corners = bar.vertical
                        ? (arrow.forward ? [[0, 0], [w, 0], [w / 2, h]] : [[w, h], [0, h], [w / 2, 0]])
                        : (arrow.forward ? [[0, h], [0, 0], [w, h / 2]] : [[w, 0], [w, h], [0, h / 2]])
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.fillStyle = fill
                    ctx.beginPath()
                    ctx.moveTo((corners[0][0] + corners[1][0]) / 2, (corners[0][1] + corners[1][1]) / 2)
                    for (let k = 1; k <= 3; ++k) {
                        const corner = corners[k % 3]
                        const next = corners[(k + 1) % 3]
                        ctx.arcTo(corner[0], corner[1], next[0], next[1], 1)
                    }
                    ctx.closePath()
                    ctx.fill()
                }
            }
        }
    }
}
