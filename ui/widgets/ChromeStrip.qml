import QtQuick
import Kelvo.Ui

// A strip of the window's chrome (the menu bar, the status line): a framed gradient with a
// light line over its bottom border, 3 px in from either end.
Rectangle {
    id: strip

    // The light line's name, for finding it.
    property alias base_line_name: base_line.objectName

    radius: 4
    border.width: 1
    border.color: Theme.strip_border
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.strip_gradient_top }
        GradientStop { position: 1; color: Theme.strip_gradient_bottom }
    }

    Rectangle {
        id: base_line
        x: 3
        y: strip.height - 1
        width: Math.max(0, strip.width - 6)
        height: 1
        color: Theme.strip_base_line
    }
}
