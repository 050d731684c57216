import QtQuick
import Kelvo.Ui

// A sunken screen for a list: a bevel light at the bottom and dark at the top, a dark ring
// and the screen itself, which clips what it holds.
Rectangle {
    id: frame

    default property alias content: screen.data
    // The screen inside the bevel and the ring, for placing the content.
    readonly property alias screen: screen

    radius: 4
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.pick("#9A9FA6", "#17181A") }
        GradientStop { position: 1; color: Theme.pick("#FFFFFF", "#6B6F76") }
    }
    Rectangle {
        x: 1
        y: 1
        width: Math.max(frame.width - 2, 0)
        height: Math.max(frame.height - 2, 0)
        radius: 3
        color: Theme.pick("#7D8A82", "#020403")
        Rectangle {
            id: screen
            x: 2
            y: 2
            width: Math.max(parent.width - 4, 0)
            height: Math.max(parent.height - 4, 0)
            radius: 2
            color: Theme.pick("#F7FAF7", "#081710")
            clip: true
        }
    }
}
