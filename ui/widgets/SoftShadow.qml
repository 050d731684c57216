pragma ComponentBehavior: Bound
import QtQuick

// A blurred drop shadow under a rounded box, drawn as a few stacked rounded rectangles that
// widen and fade outwards. Shader effects draw nothing on the software scene graph, which
// headless runs use; plain rectangles draw everywhere. The host gives it the box's geometry.
Item {
    id: shadow
    property real radius: 0
    property real blur: 0
    property real offset_x: 0
    property real offset_y: 0
    property color colour: "#40000000"

    // One sharp layer without blur, else about one layer a pixel of blur (a few at most):
    // the layers' alphas add up to the colour's own alpha under the box.
    readonly property int layers: blur <= 0 ? 1 : Math.min(Math.ceil(blur), 6)
    readonly property real layer_alpha: 1 - Math.pow(1 - colour.a, 1 / layers)

    Repeater {
        model: shadow.colour.a > 0 ? shadow.layers : 0
        Rectangle {
            required property int index
            // From half the blur outside the box (first layer) to half of it inside.
            readonly property real spread: shadow.layers === 1 ? 0
                                               : shadow.blur * (0.5 - index / (shadow.layers - 1))
            x: shadow.offset_x - spread
            y: shadow.offset_y - spread
            width: Math.max(0, shadow.width + 2 * spread)
            height: Math.max(0, shadow.height + 2 * spread)
            radius: Math.max(0, shadow.radius + spread)
            color: Qt.rgba(shadow.colour.r, shadow.colour.g, shadow.colour.b, shadow.layer_alpha)
        }
    }
}
