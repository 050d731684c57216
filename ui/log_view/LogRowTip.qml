import QtQuick
import Kelvo
import Kelvo.Ui

// The tip that shows the whole of a log row too wide for the view, wrapped to at most 600 px,
// 600 ms after the pointer came to rest on it. It lies over the rows (the host gives it their
// rectangle) and takes no input. It hides itself when the view scrolls or when the row under
// it no longer holds the line it shows; the rows hide it when the pointer leaves.
Item {
    id: tip

    // The hovered row (-1: none) and its line as it was when the hover began.
    property int row: -1
    property string line_time
    property string line_prefix
    property string line_text
    property int line_channel: 0
    // Where the pointer entered the row, in the tip's coordinates.
    property real anchor_x: 0
    property real anchor_y: 0
    property bool shown: false
    // The view's scroll offsets: any change hides the tip.
    property real scroll_x: 0
    property real scroll_y: 0

    property LogModel rows_model
    property real char_width: 8
    property string font_family
    property int font_size: Theme.text_size
    property color border_colour: Theme.log_tip_border
    property color text_colour: Theme.log_tip_text
    property color background_colour: Theme.log_tip_background

    readonly property string tip_text: (line_time.length > 0 ? line_time + " " : "") + line_prefix + line_text
    // The font is monospace: the text's width on one line is its column count times one
    // column, so a 64 KiB line is never laid out to measure it.
    // Measured and cut only while shown: hidden, the tip follows every row the pointer crosses.
    readonly property int tip_columns: !shown || rows_model === null ? 0
        : (line_time.length > 0 ? rows_model.columns(line_time) + 1 : 0) + rows_model.columns(line_prefix)
          + rows_model.columns(line_text)
    readonly property real single_line_width: tip_columns * char_width
    readonly property real popup_width: Math.max(0, Math.min(single_line_width + 8, Math.min(width - 8, 600)))
    readonly property real popup_x: Math.max(0, Math.min(anchor_x + 2, width - popup_width))
    // No more of the text than the popup can show: a line holds at most this many columns,
    // and a text longer than the lines that fit in the height is cut by the popup anyway.
    readonly property int columns_per_line: Math.max(1, Math.floor((popup_width - 8) / char_width))
    readonly property int lines_that_fit: Math.ceil(height / Math.max(1, font_size)) + 1
    readonly property string drawn_text: !shown || rows_model === null ? ""
        : rows_model.visible_part(tip_text, 0, (lines_that_fit + 1) * columns_per_line)

    function hide() {
        shown = false
        row = -1
    }
    // The pointer came to rest on a row too wide for the view: show it 600 ms from now.
    function restart_delay() { delay.restart() }

    // Runs only while a row waits to be shown; once shown it stops, so it fires once a hover.
    Timer {
        id: delay
        objectName: "logTipDelay"
        interval: 600
        repeat: true
        running: tip.row >= 0 && !tip.shown
        onTriggered: tip.shown = tip.row >= 0
    }

    onScroll_xChanged: hide()
    onScroll_yChanged: hide()

    // The log changed under the tip: once the pending changes are in, hide it if its row no
    // longer holds its line (new rows appended below it leave it alone).
    function check_row() {
        if (row >= 0 && rows_model !== null
            && !rows_model.holds(row, line_time, line_prefix, line_text, line_channel))
            hide()
    }
    // qmllint disable type
    function check_row_later() { Qt.callLater(tip.check_row) }
    // qmllint enable type
    // Only while there is a row to check, and through the model's plain revision signal: at
    // the row limit every tick changes the rows, and a handler of the change signal itself
    // would turn its indexes into script values each time.
    Connections {
        target: tip.rows_model
        enabled: tip.row >= 0
        function onRevisionChanged() { tip.check_row_later() }
    }

    Item {
        objectName: "logRowTip"
        visible: tip.shown

        // The popup exists only while shown: the pointer crosses rows all the time, and a hidden
        // popup would still lay out each row's text and follow each row it crosses.
        Loader {
            active: tip.shown
            // The loaded popup reads the tip it belongs to.
            // qmllint disable unqualified
            sourceComponent: Item {
                readonly property real popup_height: Math.min(tip.height, shownText.implicitHeight + 8)
                readonly property real popup_y: tip.anchor_y + 20 + popup_height <= tip.height
                                                ? tip.anchor_y + 20
                                                : Math.max(0, tip.anchor_y - 4 - popup_height)

                SoftShadow {
                    x: tip.popup_x
                    y: parent.popup_y
                    width: tip.popup_width
                    height: parent.popup_height
                    blur: 3
                    offset_y: 1
                    colour: Theme.plain_shadow
                }
                Rectangle {
                    objectName: "logRowTipFrame"
                    x: tip.popup_x
                    y: parent.popup_y
                    width: tip.popup_width
                    height: parent.popup_height
                    color: tip.background_colour
                    border.width: 1
                    border.color: tip.border_colour
                    clip: true

                    Text {
                        id: shownText
                        objectName: "logRowTipText"
                        x: 4
                        y: 4
                        width: Math.max(tip.popup_width - 8, 0)
                        text: tip.drawn_text
                        textFormat: Text.PlainText
                        // Words stay whole where they can; a token longer than a line is broken.
                        wrapMode: Text.Wrap
                        font.family: tip.font_family
                        font.pixelSize: tip.font_size
                        color: tip.text_colour
                        Accessible.name: tip.tip_text
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
