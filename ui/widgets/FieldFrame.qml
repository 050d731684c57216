import QtQuick
import Kelvo.Ui

// The frame of an entry field: a gradient seen as a one-pixel bevel around the face. The
// face's border turns green while the field is `highlighted` (under the pointer, or taking
// the keys, as its host decides), and its fill dims while the field is `inactive`. What the
// field shows goes inside the face, clipped there so that it never paints over the frame.
Rectangle {
    id: frame

    property bool inactive: false
    property bool highlighted: false
    // The face's inner area, as large as the face, where the content lies.
    readonly property Item inside: area
    default property alias content: area.data

    radius: 3
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.theme_field_frame_gradient_top }
        GradientStop { position: 1; color: Theme.theme_field_frame_gradient_bottom }
    }

    Rectangle {
        id: face
        x: 1
        y: 1
        width: Math.max(0, frame.width - 2)
        height: Math.max(0, frame.height - 2)
        radius: 2
        border.width: 1
        color: frame.inactive ? Theme.theme_field_background_inactive : Theme.theme_field_background
        border.color: frame.highlighted ? Theme.theme_green_text_colour : Theme.theme_field_border

        Item {
            id: area
            width: face.width
            height: face.height
            clip: true
        }
    }
}
