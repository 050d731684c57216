import QtQuick
import QtQuick.Controls.Basic
import Kelvo.Ui

// The plate every popup of the window stands on: a rounded panel with a soft shadow, built
// fresh for each opening and destroyed when it closes. It takes the keyboard while open (so
// Escape reaches it; the window's FocusKeeper gives it back when it closes); it closes on
// Escape or a press outside and stays inside the window. What the popup shows goes into the
// panel.
Popup {
    id: frame

    // The panel the content is placed on, for its name and its size checks.
    readonly property alias panel: panel
    default property alias content: panel.data
    property color panel_colour: Theme.popup_panel
    property color border_colour: Theme.theme_frame_colour
    property color shadow_colour: Theme.plain_shadow
    property real shadow_blur: 12

    padding: 0
    margins: 0
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Screen readers find what the popup shows as part of the window, not a dialog around
    // it. The popup's own item, which holds the plate, is not reachable otherwise.
    Component.onCompleted: frame.background.parent.Accessible.ignored = true

    onClosed: destroy()

    background: SoftShadow {
        radius: 4
        offset_y: 3
        blur: frame.shadow_blur
        colour: frame.shadow_colour
    }
    contentData: Rectangle {
        id: panel
        width: frame.width
        height: frame.height
        radius: 4
        border.width: 1
        color: frame.panel_colour
        border.color: frame.border_colour
    }
}
