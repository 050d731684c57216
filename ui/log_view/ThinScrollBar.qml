import QtQuick
import Kelvo
import Kelvo.Ui

// A slim scroll bar laid over the edge of a view: a 12 px track with a blue handle that
// widens from 6 to 8 px under the pointer. A press beside the handle pages by one view, a drag
// of the handle follows the pointer from where it was grabbed, and the wheel scrolls. The bar
// never moves the view itself: it asks through scroll_requested, and the view clamps.
// The host places the track and shows the bar only while there is something to scroll.
Item {
    id: bar

    property bool vertical: true
    // How far the view can scroll, how much of it one view shows, and where it is now.
    property real range: 0
    property real page: 0
    property real offset: 0
    // Keeps the handle at the end whatever the offset (the view follows new rows).
    property bool pinned_to_end: false
    // The line of the view the bar scrolls, three of them a wheel notch.
    property real wheel_line: 19
    // The panel's screen the bar lies on, in the bar's own units, and its colours: the track
    // draws it beneath itself. None: the track is laid see-through over what lies beneath.
    property rect screen_rect: Qt.rect(0, 0, 0, 0)
    property color glow_centre: "transparent"
    property color glow_edge: "transparent"
    property color backdrop_colour: "transparent"

    signal scroll_requested(real offset)

    readonly property real track: vertical ? height : width
    readonly property real handle_length: range <= 0 ? track
                                                      : Math.max(track * page / (range + page), Math.min(track, 24))
    readonly property real handle_position: range <= 0 ? 0
        : (track - handle_length) * (pinned_to_end ? 1 : Math.max(0, Math.min(offset / range, 1)))
    readonly property bool hot: touch.containsMouse || touch.pressed
    readonly property bool pressed: touch.pressed
    property real thickness: hot ? 8 : 6
    Behavior on thickness {
        NumberAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    // The track: 3 px corners, a 1 px border and a fill slightly see-through.
    TrackBox {
        objectName: "track"
        width: bar.width
        height: bar.height
        radius: 3
        color: Theme.thin_bar_track
        border_colour: Theme.thin_bar_track_border
        screen_rect: bar.screen_rect
        glow_centre: bar.glow_centre
        glow_edge: bar.glow_edge
        backdrop_colour: bar.backdrop_colour
    }

    // The handle's place on the track: across it centred, along it from position + 1.
    readonly property real across: (12 - thickness) / 2
    readonly property real along: handle_position + 1
    readonly property real along_length: Math.max(handle_length - 2, 0)

    SoftShadow {
        x: bar.vertical ? bar.across : bar.along
        y: bar.vertical ? bar.along : bar.across
        width: bar.vertical ? bar.thickness : bar.along_length
        height: bar.vertical ? bar.along_length : bar.thickness
        radius: bar.thickness / 2
        blur: bar.hot ? 6 : 3
        colour: bar.hot ? Theme.thin_bar_glow_hot : Theme.thin_bar_glow
    }
    Rectangle {
        objectName: "thumb"
        x: bar.vertical ? bar.across : bar.along
        y: bar.vertical ? bar.along : bar.across
        width: bar.vertical ? bar.thickness : bar.along_length
        height: bar.vertical ? bar.along_length : bar.thickness
        radius: bar.thickness / 2
        border.width: 1
        border.color: touch.pressed ? Theme.thin_bar_border_pressed : (bar.hot ? Theme.thin_bar_border_hot : Theme.thin_bar_border)
        // Across the bar: left to right on a vertical handle, top to bottom on a horizontal one.
        gradient: Gradient {
            orientation: bar.vertical ? Gradient.Horizontal : Gradient.Vertical
            GradientStop {
                position: 0
                color: touch.pressed ? Theme.thin_bar_gradient_top_pressed
                                     : (bar.hot ? Theme.thin_bar_gradient_top_hot : Theme.thin_bar_gradient_top)
            }
            GradientStop {
                position: 1
                color: touch.pressed ? Theme.thin_bar_gradient_bottom_pressed : Theme.thin_bar_gradient_bottom
            }
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        // The pointer and the offset when the press began; a drag moves on from them.
        property real press_at: 0
        property real drag_start: 0

        function along_of(mouse: MouseEvent): real { return bar.vertical ? mouse.y : mouse.x }

        onPressed: (mouse) => {
            press_at = along_of(mouse)
            if (press_at < bar.handle_position)
                bar.scroll_requested(bar.offset - bar.page)
            else if (press_at > bar.handle_position + bar.handle_length)
                bar.scroll_requested(bar.offset + bar.page)
            drag_start = bar.offset
        }
        onPositionChanged: (mouse) => {
            if (pressed && bar.track > bar.handle_length)
                bar.scroll_requested(drag_start + bar.range * (along_of(mouse) - press_at) / (bar.track - bar.handle_length))
        }
        onWheel: (wheel) => {
            const turn = WheelTurn.pixels(wheel.pixelDelta, wheel.angleDelta, bar.wheel_line)
            // A vertical bar takes only the vertical wheel; a horizontal one either.
            const delta = bar.vertical ? turn.y : (Math.abs(turn.x) < 1e-6 ? turn.y : turn.x)
            if (Math.abs(delta) < 1e-6) {
                wheel.accepted = false
                return
            }
            bar.scroll_requested(bar.offset - delta)
            wheel.accepted = true
        }
    }
}
