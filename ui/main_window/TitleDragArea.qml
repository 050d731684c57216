import QtQuick
import Kelvo

// The area of the title bar that moves the window: a left press followed by a move of 4 px
// or more (across or down) hands the window to the window system's move, once per press; a
// double click maximises or restores the window. Other buttons do nothing here. Waiting for
// the move is what lets a double click arrive: a move started at the press takes the pointer.
MouseArea {
    id: area

    // True from a left press until its release, the start of a move or a double click.
    property bool drag_armed: false
    property point press_position: Qt.point(0, 0)

    acceptedButtons: Qt.LeftButton

    onPressed: (mouse) => {
        drag_armed = true
        press_position = Qt.point(mouse.x, mouse.y)
    }
    onReleased: drag_armed = false
    onPositionChanged: (mouse) => {
        if (!drag_armed)
            return
        if (Math.abs(mouse.x - press_position.x) < 4 && Math.abs(mouse.y - press_position.y) < 4)
            return
        // Cleared first: one press starts at most one move.
        drag_armed = false
        AppState.title_bar_drag()
    }
    onDoubleClicked: {
        drag_armed = false
        AppState.maximize_clicked()
    }
}
