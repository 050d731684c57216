pragma ComponentBehavior: Bound
import QtQuick
import Kelvo.Ui

// A blurred drop shadow under a rounded box, drawn as a few stacked rounded rectangles that
// widen and fade outwards. Shader effects draw nothing on the software scene graph, which
// headless runs use; plain rectangles draw everywhere. The host gives it the box's geometry.
Item {
    id: shadow
    property real radius: 0
    property real blur: 0
    property real offset_x: 0
    property real offset_y: 0
    property color colour: Theme.plain_shadow

    // One sharp layer without blur, else layers at most a pixel apart, so that the edges of
    // neighbouring layers blend into one even fade.
    readonly property int layers: blur <= 0 ? 1 : Math.ceil(blur) + 1
    // The alpha of the layer `index` (0 the outermost, drawn first), chosen so that where k
    // layers lie over each other they show k / layers of the colour's own alpha: the shadow
    // fades evenly from the colour at half the blur inside the box to nothing at half the
    // blur outside it, an opaque colour as well as a faint one. (Equal layers would reach
    // the full alpha only where all of them lie, and an opaque colour would make every layer
    // opaque: a solid disc instead of a glow.)
    function layer_alpha(index: int): real {
        const below = colour.a * index / layers
        const with_layer = colour.a * (index + 1) / layers
        return 1 - (1 - with_layer) / (1 - below)
    }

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
            color: Qt.rgba(shadow.colour.r, shadow.colour.g, shadow.colour.b, shadow.layer_alpha(index))
        }
    }
}
