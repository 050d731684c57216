import QtQuick
import Kelvo.Ui

// The small bold label in front of a field or over a panel.
Text {
    font.family: Theme.font_family
    font.pixelSize: Theme.caption_size
    font.weight: 600
    font.letterSpacing: 0.8
    color: Theme.theme_label_colour
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignLeft
    textFormat: Text.PlainText

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
