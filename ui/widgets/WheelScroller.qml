import QtQuick
import Kelvo.Ui

// Lets the wheel and the touchpad scroll `view`, a flickable the pointer does not drag:
// the standard scroll views' rule of WheelTurn.view_pixels; Shift scrolls sideways.
// The view never moves past either end.
WheelHandler {
    id: scroller

    property Flickable view: null

    function clamp(value, range) { return Math.max(0, Math.min(value, Math.max(0, range))) }

    target: null
    // A view with nothing to scroll leaves the wheel to the view around it.
    enabled: view !== null && (view.contentWidth > view.width || view.contentHeight > view.height)
    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
    onWheel: (event) => {
        if (view === null)
            return
        const turn = WheelTurn.view_pixels(event.pixelDelta, event.angleDelta, event.modifiers)
        view.contentX = clamp(view.contentX - turn.x, view.contentWidth - view.width)
        view.contentY = clamp(view.contentY - turn.y, view.contentHeight - view.height)
    }
}
