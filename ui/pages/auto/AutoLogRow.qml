import QtQuick
import Kelvo.Ui

// One line of the auto log, as the controller wrote it (time stamp and message): one line of
// text, vertically centred in its 17 px row and cut at the row's end.
Text {
    required property string display

    x: 6
    height: 17
    text: display
    textFormat: Text.PlainText
    wrapMode: Text.NoWrap
    clip: true
    verticalAlignment: Text.AlignVCenter
    font.family: Theme.mono_family
    font.pixelSize: Theme.text_size
    color: Theme.theme_label_colour
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
