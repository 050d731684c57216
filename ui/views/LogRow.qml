import QtQuick
import Kelvo

// One row of the live log: the receive time, the coloured core prefix and the line, with the
// hover background and the band of the selected columns under them. The log font is
// monospace and a row keeps to a grid of columns (column c starts at 8 + c × char_width), so
// each text draws only its columns between first_column and last_column: a row of 64 KiB
// read without a line feed costs what a short one costs, however far the view is scrolled.
// A row wholly in view, as board lines nearly always are, takes its texts as the model gives
// them: a full log changes the texts of every row on every tick, and asking the model to cut
// each of them was most of what that cost.
// A screen reader gets the whole row as a list item, and each text's whole part.
Rectangle {
    id: row

    // From the model.
    required property int index
    required property string time
    required property string prefix
    required property string text
    required property int channel
    required property int char_count
    required property int prefix_start
    required property int text_start
    required property string time_shown
    required property string prefix_shown
    required property string text_shown

    // From the view.
    property LogModel rows_model
    property real char_width: 8
    property string font_family
    // The columns in view (with a margin); only they are drawn.
    property int first_column: 0
    property int last_column: 0
    property bool hovered: false

    readonly property bool day: AppState.day_theme
    readonly property int weight: day ? Font.Normal : Font.DemiBold
    readonly property bool in_selection: AppState.sel_start_row >= 0 && index >= AppState.sel_start_row
                                         && index <= AppState.sel_end_row
    readonly property int band_start: in_selection && index === AppState.sel_start_row ? AppState.sel_start_col : 0
    readonly property int band_end: !in_selection ? 0
                                    : index === AppState.sel_end_row ? Math.min(AppState.sel_end_col, char_count) : char_count
    // Every column of the row lies between first_column and last_column.
    readonly property bool whole_in_view: first_column <= 0 && last_column >= char_count
    // What the row takes on one line: the view's content width follows the widest row.
    readonly property real natural_width: 8 + char_count * char_width

    height: 19
    color: hovered ? (day ? "#E3F1E7" : "#0F2A1C") : "transparent"

    Accessible.role: Accessible.ListItem
    Accessible.name: time.length > 0 ? time + "  " + prefix + text : prefix + text

    function part(part_text: string, start: int): string {
        return rows_model ? rows_model.visible_part(part_text, first_column - start, last_column - start) : ""
    }
    function part_x(start: int): real { return 8 + Math.max(first_column, start) * char_width }

    Rectangle {
        objectName: "selectionBand"
        visible: row.in_selection && row.band_end > row.band_start
        x: 8 + row.band_start * row.char_width
        width: Math.max(row.band_end - row.band_start, 0) * row.char_width
        height: 19
        color: row.day ? "#A9D8BA" : "#1D5A3A"
    }
    Text {
        objectName: "timeText"
        x: row.part_x(0)
        height: 19
        verticalAlignment: Text.AlignVCenter
        text: row.whole_in_view ? row.time_shown : row.part(row.time, 0)
        textFormat: Text.PlainText
        font.family: row.font_family
        font.pixelSize: 14
        font.weight: row.weight
        color: row.day ? "#008000" : "#3FBF78"
        Accessible.name: row.time
    }
    Text {
        objectName: "prefixText"
        x: row.part_x(row.prefix_start)
        height: 19
        verticalAlignment: Text.AlignVCenter
        text: row.whole_in_view ? row.prefix_shown : row.part(row.prefix, row.prefix_start)
        textFormat: Text.PlainText
        font.family: row.font_family
        font.pixelSize: 14
        font.weight: row.weight
        color: {
            switch (row.channel) {
            case 0: return row.day ? "#808080" : (row.in_selection ? "#9FDCB8" : "#4C8A66")
            case 1: return row.day ? "#800080" : "#C3A6FF"
            case 2: return row.day ? "#008080" : "#6FF3FF"
            case 4: return row.day ? "#808000" : "#D4C24A"
            default: return row.day ? "#000000" : "#5CCC8C"
            }
        }
        Accessible.name: row.prefix
    }
    Text {
        objectName: "lineText"
        x: row.part_x(row.text_start)
        height: 19
        verticalAlignment: Text.AlignVCenter
        text: row.whole_in_view ? row.text_shown : row.part(row.text, row.text_start)
        textFormat: Text.PlainText
        font.family: row.font_family
        font.pixelSize: 14
        font.weight: row.weight
        color: row.day ? "#000000" : "#5CCC8C"
        Accessible.name: row.text
    }
}
