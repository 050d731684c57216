pragma ComponentBehavior: Bound
import QtQuick
import Kelvo

// The frameless window's resize border: a left press within 6 px of an edge hands the window
// to the window system's resize along that edge, or along both edges at a corner. It lies
// over the window's content, which keeps the rest of the window. The window turns it off
// while it cannot be resized (maximised).
Item {
    id: border

    required property WindowChrome chrome
    readonly property real thickness: 6

    // The edges (Qt.Edges) that a press at (x, y) of the window resizes.
    function edges_at(x: real, y: real): int {
        let edges = 0
        if (x < thickness)
            edges |= Qt.LeftEdge
        else if (x >= width - thickness)
            edges |= Qt.RightEdge
        if (y < thickness)
            edges |= Qt.TopEdge
        else if (y >= height - thickness)
            edges |= Qt.BottomEdge
        return edges
    }

    function cursor_for(edges: int): int {
        const horizontal = (edges & (Qt.LeftEdge | Qt.RightEdge)) !== 0
        const vertical = (edges & (Qt.TopEdge | Qt.BottomEdge)) !== 0
        if (horizontal && vertical)
            return edges === (Qt.LeftEdge | Qt.TopEdge) || edges === (Qt.RightEdge | Qt.BottomEdge)
                   ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor
        return horizontal ? Qt.SizeHorCursor : Qt.SizeVerCursor
    }

    // Top, bottom, left and right strips; they overlap at the corners, where both agree.
    Repeater {
        model: 4
        MouseArea {
            required property int index
            readonly property bool across: index < 2
            readonly property int edges: border.edges_at(x + mouseX, y + mouseY)

            objectName: ["resizeTop", "resizeBottom", "resizeLeft", "resizeRight"][index]
            x: index === 3 ? border.width - border.thickness : 0
            y: index === 1 ? border.height - border.thickness : 0
            width: across ? border.width : border.thickness
            height: across ? border.thickness : border.height
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            cursorShape: border.cursor_for(edges)
            onPressed: (mouse) => border.chrome.start_resize(border.edges_at(x + mouse.x, y + mouse.y))
        }
    }
}
