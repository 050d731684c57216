import QtQuick
import QtQuick.Controls.Basic
import Kelvo.Ui

// The scroll bar of the window's standard scroll views: there only while the content is
// longer than the view, and coloured by the desktop's own light or dark scheme rather than
// the window's theme, as the desktop's scroll bars are.
ScrollBar {
    id: bar
    policy: ScrollBar.AsNeeded
    visible: size < 1.0
    background: Rectangle {
        color: bar.hovered || bar.pressed ? Theme.scroll_track_hover : "transparent"
    }
    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: bar.pressed ? Theme.scroll_thumb_pressed : Theme.scroll_thumb
    }
}
