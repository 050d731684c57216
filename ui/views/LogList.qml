pragma ComponentBehavior: Bound
import QtQuick
import Kelvo

// The live log's rows: one 19 px row per line (time, coloured core prefix, text) over
// AppState.log_rows. The view never decides the selection or the auto-scroll state: it
// reports rows, columns and scroll positions through AppState's callbacks, draws the band
// the controller wrote back, and keeps to the end while AppState.autoscroll is on.
FocusScope {
    id: log
    objectName: "logView"
    activeFocusOnTab: true

    readonly property bool day: AppState.day_theme
    readonly property int row_height: 19
    // The log must be monospace: the band and the hit test assume one width for every column.
    readonly property string log_font_family: Array.from(Qt.fontFamilies()).indexOf("Cascadia Mono") >= 0 ? "Cascadia Mono"
                                                                                          : "DejaVu Sans Mono"
    readonly property real char_width: Math.max(charPair.advanceWidth / 2, 1)

    // The press that a drag extends (-1: no press), and the pointer inside the list.
    property int press_row: -1
    property int press_column: 0
    property real pointer_x: 0
    property real pointer_y: 0
    // Scroll offset (pixels from the first row) at the last report; moves made by following
    // the end or by keys set it without a report.
    property real last_offset: 0
    // The offset the user left the view at while it does not follow, kept across resets.
    property real kept_offset: 0
    property real widest_row: 0
    // While the left button is held beyond the top (negative) or bottom edge of the list.
    readonly property real drag_speed: press_row < 0 ? 0
                                                   : pointer_y < 0 ? pointer_y
                                                                  : pointer_y > list.height ? pointer_y - list.height : 0

    TextMetrics {
        id: charPair
        font.family: log.log_font_family
        font.pixelSize: 14
        text: "00"
    }

    function clamp_int(v) {
        if (isNaN(v))
            return 0
        return Math.max(-2147483648, Math.min(2147483647, v))
    }
    function rows_height() { return list.count * row_height }
    function vertical_range() { return Math.max(rows_height() - list.height, 0) }
    function horizontal_range() { return Math.max(list.contentWidth - list.width, 0) }
    function offset() { return list.contentY - list.originY }
    function h_offset() { return list.contentX - list.originX }
    function at_end() { return offset() + row_height >= vertical_range() }
    function scrollable() { return rows_height() > list.height }
    // Every move of the view is clamped to the content, also after the content shrank.
    function set_offset(o) {
        list.contentY = list.originY + Math.max(0, Math.min(o, vertical_range()))
        kept_offset = offset()
    }
    function set_h_offset(o) { list.contentX = list.originX + Math.max(0, Math.min(o, horizontal_range())) }
    function row_at(y) { return clamp_int(Math.floor((y + offset()) / row_height)) }
    function column_at(x) {
        const c = (x + h_offset() - 8) / char_width
        return clamp_int(c < 0 ? -Math.round(-c) : Math.round(c))
    }
    function report_scroll() {
        const o = offset()
        if (Math.abs(o - last_offset) < 1e-6)
            return
        AppState.log_scroll_event_a(o < last_offset, at_end(), scrollable())
        last_offset = o
    }
    function follow_end() {
        set_offset(vertical_range())
        last_offset = offset()
    }
    function content_moved() {
        // The list lays out lazily; its bounds must know the new rows before the view moves.
        list.forceLayout()
        if (list.count === 0)
            widest_row = 0
        set_h_offset(h_offset())
        if (AppState.autoscroll) {
            follow_end()
        } else {
            set_offset(kept_offset)
            last_offset = offset()
        }
    }
    function drag_step() {
        const step = Math.max(Math.min(Math.abs(drag_speed) * 0.5, list.height), row_height)
        const before = offset()
        set_offset(drag_speed < 0 ? before - step : before + step)
        if (Math.abs(offset() - before) >= 1e-6)
            report_scroll()
        if (press_row >= 0)
            AppState.log_pointer_moved(press_row, press_column, row_at(pointer_y), column_at(pointer_x))
    }
    function is_navigation_key(key) {
        return key === Qt.Key_Up || key === Qt.Key_Down || key === Qt.Key_PageUp || key === Qt.Key_PageDown
            || key === Qt.Key_Home || key === Qt.Key_End
    }

    Keys.onPressed: (event) => {
        const control = (event.modifiers & Qt.ControlModifier) !== 0
        if (event.key === Qt.Key_C && control) {
            AppState.copy_selection()
            event.accepted = true
            return
        }
        if (event.key === Qt.Key_Escape) {
            AppState.resume_autoscroll()
            event.accepted = true
            return
        }
        if (!is_navigation_key(event.key)) {
            event.accepted = false
            return
        }
        const page = Math.max(list.height - row_height, row_height)
        let o = offset()
        switch (event.key) {
        case Qt.Key_Up: o -= row_height; break
        case Qt.Key_Down: o += row_height; break
        case Qt.Key_PageUp: o -= page; break
        case Qt.Key_PageDown: o += page; break
        case Qt.Key_Home: if (control) o = 0; break
        case Qt.Key_End: if (control) o = vertical_range(); break
        }
        set_offset(o)
        last_offset = offset()
        if (event.key === Qt.Key_Up || event.key === Qt.Key_PageUp || (event.key === Qt.Key_Home && control))
            AppState.log_scroll_event_b(true, false, scrollable())
        event.accepted = true
    }
    Keys.onReleased: (event) => {
        if (!is_navigation_key(event.key)) {
            event.accepted = false
            return
        }
        AppState.log_scroll_event_b(false, at_end(), scrollable())
        event.accepted = true
    }

    Connections {
        target: AppState
        function onAutoscrollChanged() { if (AppState.autoscroll) log.follow_end() }
    }

    Timer {
        objectName: "dragScrollTimer"
        interval: 30
        repeat: true
        running: Math.abs(log.drag_speed) >= 1e-6
        onTriggered: log.drag_step()
    }

    Item {
        id: area
        width: log.width
        height: log.height
        clip: true

        ListView {
            id: list
            objectName: "logList"
            // Whole rows only, at least one; the spare pixels stay above the list.
            height: Math.max(Math.floor(area.height / log.row_height) * log.row_height, log.row_height)
            width: area.width
            y: area.height - height
            model: AppState.log_rows
            interactive: false
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.HorizontalAndVerticalFlick
            contentWidth: Math.max(width, log.widest_row)
            reuseItems: true

            onCountChanged: log.content_moved()
            onHeightChanged: log.content_moved()
            onContentHeightChanged: log.content_moved()

            delegate: Item {
                id: row
                required property int index
                required property string time
                required property string prefix
                required property string text
                required property int channel
                required property int char_count

                readonly property real natural_width: 8 + timeText.implicitWidth + spacer.width
                                                     + prefixText.implicitWidth + lineText.implicitWidth
                readonly property bool in_selection: AppState.sel_start_row >= 0
                                                    && index >= AppState.sel_start_row && index <= AppState.sel_end_row
                readonly property int band_start: in_selection && index === AppState.sel_start_row ? AppState.sel_start_col : 0
                readonly property int band_end: !in_selection ? 0
                    : index === AppState.sel_end_row ? Math.min(AppState.sel_end_col, char_count) : char_count
                readonly property int weight: log.day ? Font.Normal : Font.DemiBold

                width: Math.max(list.width, natural_width)
                height: log.row_height
                onNatural_widthChanged: if (natural_width > log.widest_row) log.widest_row = natural_width

                Rectangle {
                    anchors.fill: parent
                    visible: row.index === pointer.hover_row
                    color: log.day ? "#e3f1e7" : "#0f2a1c"
                }
                Rectangle {
                    objectName: "selectionBand"
                    visible: row.in_selection && row.band_end > row.band_start
                    x: 8 + row.band_start * log.char_width
                    width: Math.max(row.band_end - row.band_start, 0) * log.char_width
                    height: log.row_height
                    color: log.day ? "#a9d8ba" : "#1d5a3a"
                }
                Row {
                    x: 8
                    height: log.row_height
                    Text {
                        id: timeText
                        height: log.row_height
                        verticalAlignment: Text.AlignVCenter
                        text: row.time
                        textFormat: Text.PlainText
                        font.family: log.log_font_family
                        font.pixelSize: 14
                        font.weight: row.weight
                        color: log.day ? "#008000" : "#3fbf78"
                    }
                    Item {
                        id: spacer
                        width: row.time.length > 0 ? 2 * log.char_width : 0
                        height: 1
                    }
                    Text {
                        id: prefixText
                        height: log.row_height
                        verticalAlignment: Text.AlignVCenter
                        text: row.prefix
                        textFormat: Text.PlainText
                        font.family: log.log_font_family
                        font.pixelSize: 14
                        font.weight: row.weight
                        color: {
                            switch (row.channel) {
                            case 0: return log.day ? "#808080" : (row.in_selection ? "#9fdcb8" : "#4c8a66")
                            case 1: return log.day ? "#800080" : "#c3a6ff"
                            case 2: return log.day ? "#008080" : "#6ff3ff"
                            case 4: return log.day ? "#808000" : "#d4c24a"
                            default: return log.day ? "#000000" : "#5ccc8c"
                            }
                        }
                    }
                    Text {
                        id: lineText
                        height: log.row_height
                        verticalAlignment: Text.AlignVCenter
                        text: row.text
                        textFormat: Text.PlainText
                        font.family: log.log_font_family
                        font.pixelSize: 14
                        font.weight: row.weight
                        color: log.day ? "#000000" : "#5ccc8c"
                    }
                }
            }
        }

        MouseArea {
            id: pointer
            objectName: "logPointer"
            x: list.x
            y: list.y
            width: list.width
            height: list.height
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            readonly property int hover_row: {
                if (!containsMouse)
                    return -1
                const r = log.row_at(mouseY)
                return r >= 0 && r < list.count ? r : -1
            }

            onPressed: (mouse) => {
                log.pointer_x = mouse.x
                log.pointer_y = mouse.y
                if (mouse.button === Qt.LeftButton) {
                    const r = log.row_at(mouse.y)
                    if (r >= 0 && r < list.count) {
                        const c = log.column_at(mouse.x)
                        AppState.log_pointer_pressed(r, c, (mouse.modifiers & Qt.ShiftModifier) !== 0)
                        log.press_row = r
                        log.press_column = c
                    }
                }
                log.forceActiveFocus()
            }
            onPositionChanged: (mouse) => {
                log.pointer_x = mouse.x
                log.pointer_y = mouse.y
                if (log.press_row >= 0)
                    AppState.log_pointer_moved(log.press_row, log.press_column, log.row_at(mouse.y), log.column_at(mouse.x))
            }
            onReleased: {
                log.press_row = -1
                AppState.log_viewport_changed(log.at_end(), log.scrollable())
            }
            // A grab taken away ends the press, so the drag-scroll cannot run on.
            onCanceled: log.press_row = -1
            onWheel: (wheel) => {
                // Pixels when the device gives them, else three rows a notch.
                const px = wheel.pixelDelta
                const dx = px.x !== 0 || px.y !== 0 ? px.x : wheel.angleDelta.x / 120 * 3 * log.row_height
                const dy = px.x !== 0 || px.y !== 0 ? px.y : wheel.angleDelta.y / 120 * 3 * log.row_height
                const shift = (wheel.modifiers & Qt.ShiftModifier) !== 0
                let horizontal = 0
                let vertical = 0
                if (Math.abs(dx) < 1e-6) {
                    if (shift) horizontal = dy; else vertical = dy
                } else {
                    if (shift) horizontal = dx; else vertical = dy
                }
                if (Math.abs(horizontal) >= 1e-6)
                    log.set_h_offset(log.h_offset() - horizontal)
                if (Math.abs(vertical) >= 1e-6) {
                    log.set_offset(log.offset() - vertical)
                    log.report_scroll()
                }
                wheel.accepted = true
            }
        }
    }
}
