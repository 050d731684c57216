import QtQuick
import Kelvo
import Kelvo.Ui

// A card of a side page: the raised card with its caption, holding its rows in a column
// (`padding` on every side, `spacing` between rows) that starts under the caption. The panel
// reports its column's size, so the page gives it the room its rows need.
Card {
    id: panel

    property real padding: 8
    property real spacing: 6
    default property alias rows: column.data

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    BoxLayout.minimum_width: column.minimum_width
    BoxLayout.minimum_height: column.minimum_height

    BoxLayout {
        id: column
        width: panel.width
        height: panel.height
        orientation: Qt.Vertical
        left_margin: panel.padding
        right_margin: panel.padding
        bottom_margin: panel.padding
        // The caption stands at the top, 14 high, one spacing above the first row.
        top_margin: panel.caption === "" ? panel.padding : panel.padding + 14 + panel.spacing
        spacing: panel.spacing
    }
}
