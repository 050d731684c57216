import QtQuick
import Kelvo
import Kelvo.Ui

// What the plot area says while it has no series to show: how to begin, or, once the scope
// runs, that it waits for the first matching line.
Text {
    text: AppState.scope_running ? "WAITING FOR MATCHING DATA…" : "PRESS RUN TO BEGIN MONITORING"
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    font.family: Theme.font_family
    font.pixelSize: Theme.text_size
    font.weight: 600
    font.letterSpacing: 1
    color: Theme.theme_muted_colour
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
