import QtQuick
import Kelvo.Ui

// A raised card with its caption at the top left: soft shadow, brushed face, a highlight
// along the top edge. What it holds goes onto the face; the caption takes the first 22 px.
Item {
    id: card

    property string caption
    default property alias content: face.data

    SoftShadow {
        width: card.width
        height: card.height
        radius: 5
        offset_y: 1
        blur: 4
        colour: Theme.theme_shadow_light_colour
    }
    Rectangle {
        id: face
        width: card.width
        height: card.height
        radius: 5
        border.width: 1
        border.color: Theme.theme_frame_colour
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.card_gradient_top }
            GradientStop { position: 1; color: Theme.card_gradient_bottom }
        }
        Rectangle {
            x: 1; y: 1
            width: Math.max(0, face.width - 2)
            height: Math.max(0, face.height - 2)
            radius: 4
            gradient: SheenGradient {}
        }
        Rectangle {
            x: 4; y: 1
            width: Math.max(0, face.width - 8)
            height: 1
            color: Theme.card_highlight
        }
        CaptionLabel {
            // A card without a caption has no caption text at all, also for screen readers.
            visible: card.caption !== ""
            Accessible.ignored: card.caption === ""
            x: 8; y: 8
            width: Math.max(0, face.width - 16)
            height: 14
            text: card.caption
        }
    }
}
