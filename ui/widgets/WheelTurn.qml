pragma Singleton
import QtQuick

// What a turn of the wheel or a swipe on the touchpad scrolls, for every scroller of the
// window: the device's own pixels when it gives any (on either axis, they are the whole
// turn), else three lines a notch of 120 eighths of a degree, a line being as long as the
// scroller's own step. Which way the pixels move its view is the scroller's to say.
QtObject {
    // No declared result type: Qt 6.4 hands a declared `point` result to its caller as (0, 0).
    function pixels(pixel_delta: point, angle_delta: point, line: real) {
        if (pixel_delta.x !== 0 || pixel_delta.y !== 0)
            return pixel_delta
        const notch = 3 * line
        return Qt.point(angle_delta.x / 120 * notch, angle_delta.y / 120 * notch)
    }

    // A line of the standard scroll views (the side pages, the lists, the scope's cards).
    readonly property real view_line: 20

    // The standard scroll views' whole rule: the turn as above with their line, and with Shift
    // a turn with no sideways part goes sideways.
    function view_pixels(pixel_delta: point, angle_delta: point, modifiers: int) {
        const turn = pixels(pixel_delta, angle_delta, view_line)
        if ((modifiers & Qt.ShiftModifier) !== 0 && Math.abs(turn.x) < 1e-6)
            return Qt.point(turn.y, 0)
        return turn
    }
}
