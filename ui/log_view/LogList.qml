pragma ComponentBehavior: Bound
import QtQuick
import Kelvo
import Kelvo.Ui

// The live log on the panel's screen: one 19 px row per line (time, coloured core prefix,
// text) over AppState.log_rows, painted by a LogCanvas at the view's scroll offsets, two slim
// scroll bars of our own, the tip of a row too wide for the view and the context menu. The
// view never decides the selection or the auto-scroll state: it reports rows, columns and
// scroll positions through AppState's callbacks, draws the band the controller wrote back,
// and keeps to the end while AppState.autoscroll is on.
//
// The item is the screen inside the panel's frame. The rows take its width less the vertical
// bar's strip and its height in whole rows, bottom-aligned, less the horizontal bar's strip
// while some row is wider than the view.
FocusScope {
    id: log
    objectName: "logView"
    activeFocusOnTab: true

    readonly property bool day: AppState.day_theme
    // The rows as the canvas draws them: each row's height, and the first column's inset from
    // the rows' left edge. The pointer's rows and columns are worked out from the same.
    readonly property int row_height: canvas.row_height
    readonly property int text_inset: canvas.margin
    // The log's font size, for the rows, the tip and the probe that measures a column.
    readonly property int font_size: Theme.log_text_size
    // Each scroll bar's strip along the right and the bottom edge: a 12 px track 1 px in from
    // either side of it.
    readonly property int bar_strip: 14
    readonly property LogModel rows_model: AppState.log_rows as LogModel
    readonly property real char_width: Math.max(charPair.advanceWidth / 2, 1)

    // The rows area: the view's width, the height left for rows, whole rows of it, and the
    // spare pixels above them.
    readonly property real view_width: Math.max(width - bar_strip, 0)
    readonly property real area_height: height - (horizontal_range > 0 ? bar_strip : 0)
    readonly property real view_height: whole_rows(area_height)
    readonly property real view_top: area_height - view_height
    readonly property int row_count: rows_model === null ? 0 : rows_model.count
    readonly property real content_height: row_count * row_height
    readonly property real content_width: Math.max(view_width, text_inset + widest_columns * char_width)
    readonly property real vertical_range: content_height - view_height
    readonly property real horizontal_range: content_width - view_width
    // Pixels scrolled from the first row and from the left edge. Only the view moves them,
    // and always within the content: nothing clamps them behind its back, so a change of the
    // rows area's height cannot move them in the middle of working out that height.
    property real offset_y: 0
    property real offset_x: 0

    // The widest row among the rows the view would show without the horizontal bar at this
    // offset. Those always include the rows shown with it, and they do not depend on whether
    // the bar shows, so the bar cannot take away the very row that made it appear and come
    // back with it, over and over.
    readonly property real full_rows_height: whole_rows(height)
    readonly property real unbarred_offset: Math.max(0, Math.min(offset_y, content_height - full_rows_height))
    readonly property int widest_columns: {
        if (rows_model === null || row_count === 0)
            return 0
        rows_model.revision // worked out again whenever any row changes
        return rows_model.widest_row(Math.floor(unbarred_offset / row_height),
                                     Math.ceil((unbarred_offset + full_rows_height) / row_height) - 1)
    }

    // The press that a drag extends (-1: no press), and the pointer inside the list.
    property int press_row: -1
    property int press_column: 0
    property real pointer_x: 0
    property real pointer_y: 0
    // Scroll offset at the last report; moves made by following the end or by keys set it
    // without a report.
    property real last_offset: 0
    // The offset the view was left at, kept across a reset of the rows (which puts the list
    // back at its top) until the view has caught up with the new rows.
    property real kept_offset: 0
    property bool holding_offset: false
    // While the left button is held beyond the top (negative) or bottom edge of the list.
    readonly property real drag_speed: press_row < 0 ? 0
                                                   : pointer_y < 0 ? pointer_y
                                                                  : pointer_y > view_height ? pointer_y - view_height : 0
    // The context menu open now, if any.
    property LogContextMenu menu: null
    // The screen the log lies on (its whole rectangle): its glow from the centre to the
    // corners, and what shows at its rounded corners. The rows draw it under themselves.
    property color glow_centre: Theme.screen_glow_centre
    property color glow_edge: Theme.screen_glow_edge
    property color backdrop_colour: Theme.screen_ring

    TextMetrics {
        id: charPair
        font.family: Theme.log_family
        font.pixelSize: log.font_size
        font.weight: log.day ? Font.Normal : Font.DemiBold
        text: "00"
    }

    function whole_rows(h: real): real { return Math.max(Math.floor(h / row_height) * row_height, row_height) }
    function clamp_int(v: real): int {
        if (isNaN(v))
            return 0
        return Math.max(-2147483648, Math.min(2147483647, v))
    }
    function scroll_range(): real { return Math.max(vertical_range, 0) }
    // Less than a row above the end. A whole row above it is not the end: one step up from
    // the end would otherwise report "at end" on its release and follow the end again at once.
    function at_end(): bool { return offset_y + row_height > scroll_range() }
    function scrollable(): bool { return content_height > view_height }
    // Every move of the view is clamped to the content, also after the content shrank.
    function set_offset(o: real) {
        offset_y = Math.max(0, Math.min(isNaN(o) ? scroll_range() : o, scroll_range()))
    }
    function set_h_offset(o: real) {
        const range = Math.max(horizontal_range, 0)
        offset_x = Math.max(0, Math.min(isNaN(o) ? range : o, range))
    }
    // What the scroll bars and the wheel ask for: the vertical move is reported, the
    // horizontal one is not.
    function scroll_to(o: real) {
        set_offset(o)
        report_scroll()
    }
    function row_at(y: real): int { return clamp_int(Math.floor((y + offset_y) / row_height)) }
    function column_at(x: real): int {
        const c = (x + offset_x - text_inset) / char_width
        return clamp_int(c < 0 ? -Math.round(-c) : Math.round(c))
    }
    function report_scroll() {
        const o = offset_y
        if (Math.abs(o - last_offset) < 1e-6)
            return
        AppState.log_scroll_event_a(o < last_offset, at_end(), scrollable())
        last_offset = o
    }
    function follow_end() {
        set_offset(scroll_range())
        last_offset = offset_y
    }
    // After the rows or the view's height changed: to the end while following, else back
    // where the user left the view (clamped, for the content may have shrunk). Run once for
    // all the changes of one pass of the event loop, after them. Moving the view can bring or
    // take away the horizontal bar, which moves the end: that is settled here at once, not a
    // pass later, when a frame may already have been drawn in between.
    function content_moved() {
        for (let pass = 0; pass < 3; ++pass) {
            const height_before = view_height
            set_h_offset(offset_x)
            if (AppState.autoscroll) {
                follow_end()
            } else {
                set_offset(kept_offset)
                last_offset = offset_y
            }
            if (view_height === height_before)
                break
        }
        holding_offset = false
        kept_offset = offset_y
    }
    // Qt.callLater runs the function once after the pending changes, however many asked.
    // qmllint disable type
    function schedule_content_moved() { Qt.callLater(log.content_moved) }
    // qmllint enable type
    function drag_step() {
        const step = Math.max(Math.min(Math.abs(drag_speed) * 0.5, view_height), row_height)
        const before = offset_y
        set_offset(drag_speed < 0 ? before - step : before + step)
        if (Math.abs(offset_y - before) >= 1e-6)
            report_scroll()
        if (press_row >= 0)
            AppState.log_pointer_moved(press_row, press_column, row_at(pointer_y), column_at(pointer_x))
    }
    function is_navigation_key(key: int): bool {
        return key === Qt.Key_Up || key === Qt.Key_Down || key === Qt.Key_PageUp || key === Qt.Key_PageDown
            || key === Qt.Key_Home || key === Qt.Key_End
    }
    // The pointer came onto a row or left it: a row too wide for the view gets its tip.
    function hover_changed(r: int) {
        if (r < 0 || rows_model === null) {
            tip.hide()
            return
        }
        const line = rows_model.line_at(r)
        if (text_inset + line.columns * char_width <= view_width) {
            tip.hide()
            return
        }
        tip.shown = false
        tip.row = r
        tip.line_time = line.time
        tip.line_prefix = line.prefix
        tip.line_text = line.text
        tip.line_channel = line.channel
        tip.anchor_x = pointer.mouseX
        tip.anchor_y = pointer.mouseY
        tip.restart_delay()
    }
    function open_menu(x: real, y: real) {
        if (menu !== null)
            menu.close()
        // The menu's corner sits 3 px left of and above the pointer (the frame's inset), kept
        // inside the rows.
        const menu_x = Math.min(x, view_width - 160) - 3
        const menu_y = Math.min(y + view_top, view_top + view_height - 64) - 3
        menu = menuComponent.createObject(log, {x: menu_x, y: menu_y}) as LogContextMenu
        menu.open()
    }

    Keys.onPressed: (event) => {
        tip.hide()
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
        const page = Math.max(view_height - row_height, row_height)
        let o = offset_y
        switch (event.key) {
        case Qt.Key_Up: o -= row_height; break
        case Qt.Key_Down: o += row_height; break
        case Qt.Key_PageUp: o -= page; break
        case Qt.Key_PageDown: o += page; break
        case Qt.Key_Home: if (control) o = 0; break
        case Qt.Key_End: if (control) o = scroll_range(); break
        }
        set_offset(o)
        last_offset = offset_y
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
        function onAutoscrollChanged() { log.schedule_content_moved() }
    }
    onOffset_yChanged: if (!holding_offset) kept_offset = offset_y
    Connections {
        target: log.rows_model
        function onModelAboutToBeReset() { log.holding_offset = true }
        function onModelReset() { log.schedule_content_moved() }
        // Catch up in the same pass as the rows came, not only once the list has laid out.
        function onRowsInserted() { log.schedule_content_moved() }
        function onRowsRemoved() { log.schedule_content_moved() }
    }
    onHorizontal_rangeChanged: set_h_offset(offset_x)

    Timer {
        objectName: "dragScrollTimer"
        interval: 30
        repeat: true
        running: Math.abs(log.drag_speed) >= 1e-6
        onTriggered: log.drag_step()
    }

    Component {
        id: menuComponent
        LogContextMenu {}
    }

    // The rows, drawn at the view's offsets.
    LogCanvas {
        id: canvas
        objectName: "logCanvas"
        // Screen readers find the log here, as a list of the texts of the rows in view.
        Accessible.role: Accessible.List
        x: list.x
        y: list.y
        width: list.width
        height: list.height
        rows: log.rows_model
        font.family: Theme.log_family
        font.pixelSize: log.font_size
        font.weight: log.day ? Font.Normal : Font.DemiBold
        char_width: log.char_width
        offset_x: log.offset_x
        offset_y: log.offset_y
        hover_row: pointer.hover_row
        sel_start_row: AppState.sel_start_row
        sel_start_col: AppState.sel_start_col
        sel_end_row: AppState.sel_end_row
        sel_end_col: AppState.sel_end_col
        hover_colour: Theme.log_row_hover
        band_colour: Theme.log_selection_band
        time_colour: Theme.log_time_text
        text_colour: Theme.log_text
        // By the row's channel; a channel past the list takes the text colour.
        prefix_colours: Theme.log_prefix_colours
        selected_prefix_colour: Theme.log_selected_prefix
        screen_rect: Qt.rect(-x, -y, log.width, log.height)
        glow_centre: log.glow_centre
        glow_edge: log.glow_edge
        backdrop_colour: log.backdrop_colour
    }

    // The rows area.
    Item {
        id: list
        objectName: "logList"
        y: log.view_top
        width: log.view_width
        height: log.view_height

        onHeightChanged: log.schedule_content_moved()
    }
    onRow_countChanged: schedule_content_moved()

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
            if (!containsMouse || mouseY < 0 || mouseY >= height)
                return -1
            const r = log.row_at(mouseY)
            return r >= 0 && r < log.row_count ? r : -1
        }
        onHover_rowChanged: log.hover_changed(hover_row)

        onPressed: (mouse) => {
            tip.hide()
            // The log takes the keys before its menu opens, so that the menu takes them from it
            // while open (Escape closes it) and gives them back to it when it closes.
            log.forceActiveFocus()
            log.pointer_x = mouse.x
            log.pointer_y = mouse.y
            if (mouse.button === Qt.LeftButton) {
                const r = log.row_at(mouse.y)
                if (r >= 0 && r < log.row_count) {
                    const c = log.column_at(mouse.x)
                    AppState.log_pointer_pressed(r, c, (mouse.modifiers & Qt.ShiftModifier) !== 0)
                    log.press_row = r
                    log.press_column = c
                }
            } else if (mouse.button === Qt.RightButton) {
                log.open_menu(mouse.x, mouse.y)
            }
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
            // A notch scrolls three rows.
            const turn = WheelTurn.pixels(wheel.pixelDelta, wheel.angleDelta, log.row_height)
            const dx = turn.x
            const dy = turn.y
            const shift = (wheel.modifiers & Qt.ShiftModifier) !== 0
            // A sideways turn scrolls sideways as it is; Shift turns a vertical one sideways.
            let horizontal = 0
            let vertical = 0
            if (Math.abs(dx) < 1e-6) {
                if (shift) horizontal = dy; else vertical = dy
            } else {
                horizontal = dx
                if (!shift) vertical = dy
            }
            if (Math.abs(horizontal) >= 1e-6)
                log.set_h_offset(log.offset_x - horizontal)
            if (Math.abs(vertical) >= 1e-6)
                log.scroll_to(log.offset_y - vertical)
            wheel.accepted = true
        }
    }

    LogRowTip {
        id: tip
        y: log.view_top
        width: log.view_width
        height: log.view_height
        rows_model: log.rows_model
        char_width: log.char_width
        scroll_x: log.offset_x
        scroll_y: log.offset_y
        font_family: Theme.log_family
        font_size: log.font_size
    }

    ThinScrollBar {
        objectName: "logVerticalBar"
        x: log.width - log.bar_strip + 1
        y: 2
        width: log.bar_strip - 2
        height: Math.max(log.area_height - 4, 0)
        visible: log.vertical_range > 0
        vertical: true
        range: log.vertical_range
        page: log.view_height
        offset: log.offset_y
        pinned_to_end: AppState.autoscroll
        screen_rect: Qt.rect(-x, -y, log.width, log.height)
        glow_centre: log.glow_centre
        glow_edge: log.glow_edge
        backdrop_colour: log.backdrop_colour
        wheel_line: log.row_height
        onScroll_requested: (o) => log.scroll_to(o)
    }
    ThinScrollBar {
        objectName: "logHorizontalBar"
        x: 2
        y: log.area_height + 1
        width: Math.max(log.width - 18, 0)
        height: log.bar_strip - 2
        visible: log.horizontal_range > 0
        vertical: false
        range: log.horizontal_range
        page: log.view_width
        offset: log.offset_x
        screen_rect: Qt.rect(-x, -y, log.width, log.height)
        glow_centre: log.glow_centre
        glow_edge: log.glow_edge
        backdrop_colour: log.backdrop_colour
        wheel_line: log.row_height
        onScroll_requested: (o) => log.set_h_offset(o)
    }
}
