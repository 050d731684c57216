import QtQuick

// The caret of a drop-down: a filled triangle 8 wide and 5 high, pointing down, in `fill`.
// Its host places it and picks the colour by its own state.
Canvas {
    id: caret

    property color fill: "transparent"

    width: 8
    height: 5
    onFillChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.fillStyle = fill
        ctx.beginPath()
        ctx.moveTo(0, 0)
        ctx.lineTo(8, 0)
        ctx.lineTo(4, 5)
        ctx.closePath()
        ctx.fill()
    }
}
