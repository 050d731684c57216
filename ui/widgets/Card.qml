import QtQuick
import Kelvo
import Kelvo.Ui

// A raised card: a soft shadow, a face brushed from top to bottom with a faint sheen over it,
// and a light line along the top edge. What it holds stands in its column (a box of
// `padding` on every side and `spacing` between cells), under its caption when it has one.
// The card reports its column's size, so a box that holds it gives it the room it needs.
Item {
    id: card

    property string caption
    property real padding: 8
    property real spacing: 6
    default property alias content: column.data

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    BoxLayout.minimum_width: column.minimum_width
    BoxLayout.minimum_height: column.minimum_height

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
        objectName: "cardFace"
        width: card.width
        height: card.height
        radius: 5
        border.width: 1
        border.color: Theme.theme_frame_colour
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.theme_card_top }
            GradientStop { position: 1; color: Theme.theme_card_bottom }
        }
        Rectangle {
            x: 1
            y: 1
            width: Math.max(0, face.width - 2)
            height: Math.max(0, face.height - 2)
            radius: 4
            gradient: SheenGradient {}
        }
        Rectangle {
            objectName: "cardTopLine"
            x: 4
            y: 1
            width: Math.max(0, face.width - 8)
            height: 1
            color: Theme.pick("#FFFFFF", "#6C7077")
        }
    }
    BoxLayout {
        id: column
        width: card.width
        height: card.height
        orientation: Qt.Vertical
        margins: card.padding
        spacing: card.spacing

        // The caption's cell exists only while there is a caption.
        Loader {
            active: card.caption !== ""
            BoxLayout.fixed_height: 14
            // The caption reads the card it stands in.
            // qmllint disable unqualified
            sourceComponent: CaptionLabel {
                objectName: "cardCaption"
                text: card.caption
            }
            // qmllint enable unqualified
        }
    }
}
