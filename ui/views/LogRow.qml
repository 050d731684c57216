import QtQuick
import Kelvo

// One row of the live log as the list knows it: where it lies, whether the pointer is on it,
// how wide it would be drawn, and what a screen reader reads: the whole row as a list item
// and each of its texts whole. The rows' pixels (texts, hover background, selection band)
// are painted by the view's LogCanvas under the list.
Item {
    id: row

    // From the model.
    required property int index
    required property string time
    required property string prefix
    required property string text
    required property int channel
    required property int char_count

    // From the view.
    property real char_width: 8
    property bool hovered: false

    // What the row takes on one line: the view's content width follows the widest row.
    readonly property real natural_width: 8 + char_count * char_width

    height: 19

    Accessible.role: Accessible.ListItem
    Accessible.name: time.length > 0 ? time + "  " + prefix + text : prefix + text

    Item {
        objectName: "timeText"
        Accessible.role: Accessible.StaticText
        Accessible.name: row.time
    }
    Item {
        objectName: "prefixText"
        Accessible.role: Accessible.StaticText
        Accessible.name: row.prefix
    }
    Item {
        objectName: "lineText"
        Accessible.role: Accessible.StaticText
        Accessible.name: row.text
    }
}
