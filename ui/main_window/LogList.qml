import QtQuick
import Kelvo

// The live log: one 19 px row per line (time, coloured core prefix, text) over
// AppState.log_rows. The view never decides the selection or the auto-scroll state: it
// reports rows, columns and scroll positions through AppState's callbacks, draws the band
// the controller wrote back, and keeps to the end while AppState.autoscroll is on.
FocusScope {
    id: log
    objectName: "logView"
    activeFocusOnTab: true

    readonly property bool day: AppState.day_theme
    readonly property int rowHeight: 19
    // The log must be monospace: the band and the hit test assume one width for every column.
    readonly property string fontFamily: Qt.fontFamilies().indexOf("Cascadia Mono") >= 0 ? "Cascadia Mono"
                                                                                          : "DejaVu Sans Mono"
    readonly property real charWidth: Math.max(charPair.advanceWidth / 2, 1)

    // The press that a drag extends (-1: no press), and the pointer inside the list.
    property int pressRow: -1
    property int pressColumn: 0
    property real pointerX: 0
    property real pointerY: 0
    // Scroll offset (pixels from the first row) at the last report; moves made by following
    // the end or by keys set it without a report.
    property real lastOffset: 0
    // The offset the user left the view at while it does not follow, kept across resets.
    property real keptOffset: 0
    property real widestRow: 0
    // While the left button is held beyond the top (negative) or bottom edge of the list.
    readonly property real dragSpeed: pressRow < 0 ? 0
                                                   : pointerY < 0 ? pointerY
                                                                  : pointerY > list.height ? pointerY - list.height : 0

    TextMetrics {
        id: charPair
        font.family: log.fontFamily
        font.pixelSize: 14
        text: "00"
    }

    function clampInt(v) {
        if (isNaN(v))
            return 0
        return Math.max(-2147483648, Math.min(2147483647, v))
    }
    // Characters as the controller counts them: Unicode scalar values, not UTF-16 units.
    function scalarCount(s) {
        let n = 0
        for (let i = 0; i < s.length; ++i, ++n) {
            const c = s.charCodeAt(i)
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.length) {
                const d = s.charCodeAt(i + 1)
                if (d >= 0xDC00 && d <= 0xDFFF)
                    ++i
            }
        }
        return n
    }

    function rowsHeight() { return list.count * rowHeight }
    function verticalRange() { return Math.max(rowsHeight() - list.height, 0) }
    function horizontalRange() { return Math.max(list.contentWidth - list.width, 0) }
    function offset() { return list.contentY - list.originY }
    function hOffset() { return list.contentX - list.originX }
    function atEnd() { return offset() + rowHeight >= verticalRange() }
    function scrollable() { return rowsHeight() > list.height }
    // Every move of the view is clamped to the content, also after the content shrank.
    function setOffset(o) {
        list.contentY = list.originY + Math.max(0, Math.min(o, verticalRange()))
        keptOffset = offset()
    }
    function setHOffset(o) { list.contentX = list.originX + Math.max(0, Math.min(o, horizontalRange())) }
    function rowAt(y) { return clampInt(Math.floor((y + offset()) / rowHeight)) }
    function columnAt(x) {
        const c = (x + hOffset() - 8) / charWidth
        return clampInt(c < 0 ? -Math.round(-c) : Math.round(c))
    }
    function reportScroll() {
        const o = offset()
        if (Math.abs(o - lastOffset) < 1e-6)
            return
        AppState.log_scroll_event_a(o < lastOffset, atEnd(), scrollable())
        lastOffset = o
    }
    function followEnd() {
        setOffset(verticalRange())
        lastOffset = offset()
    }
    function contentMoved() {
        // The list lays out lazily; its bounds must know the new rows before the view moves.
        list.forceLayout()
        if (list.count === 0)
            widestRow = 0
        setHOffset(hOffset())
        if (AppState.autoscroll) {
            followEnd()
        } else {
            setOffset(keptOffset)
            lastOffset = offset()
        }
    }
    function dragStep() {
        const step = Math.max(Math.min(Math.abs(dragSpeed) * 0.5, list.height), rowHeight)
        const before = offset()
        setOffset(dragSpeed < 0 ? before - step : before + step)
        if (Math.abs(offset() - before) >= 1e-6)
            reportScroll()
        if (pressRow >= 0)
            AppState.log_pointer_moved(pressRow, pressColumn, rowAt(pointerY), columnAt(pointerX))
    }
    function isNavigationKey(key) {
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
        if (!isNavigationKey(event.key)) {
            event.accepted = false
            return
        }
        const page = Math.max(list.height - rowHeight, rowHeight)
        let o = offset()
        switch (event.key) {
        case Qt.Key_Up: o -= rowHeight; break
        case Qt.Key_Down: o += rowHeight; break
        case Qt.Key_PageUp: o -= page; break
        case Qt.Key_PageDown: o += page; break
        case Qt.Key_Home: if (control) o = 0; break
        case Qt.Key_End: if (control) o = verticalRange(); break
        }
        setOffset(o)
        lastOffset = offset()
        if (event.key === Qt.Key_Up || event.key === Qt.Key_PageUp || (event.key === Qt.Key_Home && control))
            AppState.log_scroll_event_b(true, false, scrollable())
        event.accepted = true
    }
    Keys.onReleased: (event) => {
        if (!isNavigationKey(event.key)) {
            event.accepted = false
            return
        }
        AppState.log_scroll_event_b(false, atEnd(), scrollable())
        event.accepted = true
    }

    Connections {
        target: AppState
        function onAutoscrollChanged() { if (AppState.autoscroll) log.followEnd() }
    }

    Timer {
        objectName: "dragScrollTimer"
        interval: 30
        repeat: true
        running: Math.abs(log.dragSpeed) >= 1e-6
        onTriggered: log.dragStep()
    }

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: log.day ? "#ffffff" : "#06120b"
        border.color: log.day ? "#9aa0a7" : "#2c5a40"
    }

    Item {
        id: area
        x: 3
        y: 3
        width: Math.max(parent.width - 6, 0)
        height: Math.max(parent.height - 6, 0)
        clip: true

        ListView {
            id: list
            objectName: "logList"
            // Whole rows only, at least one; the spare pixels stay above the list.
            height: Math.max(Math.floor(area.height / log.rowHeight) * log.rowHeight, log.rowHeight)
            width: area.width
            y: area.height - height
            model: AppState.log_rows
            interactive: false
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.HorizontalAndVerticalFlick
            contentWidth: Math.max(width, log.widestRow)
            reuseItems: true

            onCountChanged: log.contentMoved()
            onHeightChanged: log.contentMoved()
            onContentHeightChanged: log.contentMoved()

            delegate: Item {
                id: row
                required property int index
                required property string time
                required property string prefix
                required property string text
                required property int channel

                readonly property real naturalWidth: 8 + timeText.implicitWidth + spacer.width
                                                     + prefixText.implicitWidth + lineText.implicitWidth
                readonly property bool inSelection: AppState.sel_start_row >= 0
                                                    && index >= AppState.sel_start_row && index <= AppState.sel_end_row
                readonly property int charCount: !inSelection ? 0
                    : (time.length > 0 ? log.scalarCount(time) + 2 : 0) + log.scalarCount(prefix) + log.scalarCount(text)
                readonly property int bandStart: inSelection && index === AppState.sel_start_row ? AppState.sel_start_col : 0
                readonly property int bandEnd: !inSelection ? 0
                    : index === AppState.sel_end_row ? Math.min(AppState.sel_end_col, charCount) : charCount
                readonly property int weight: log.day ? Font.Normal : Font.DemiBold

                width: Math.max(list.width, naturalWidth)
                height: log.rowHeight
                onNaturalWidthChanged: if (naturalWidth > log.widestRow) log.widestRow = naturalWidth

                Rectangle {
                    anchors.fill: parent
                    visible: row.index === pointer.hoverRow
                    color: log.day ? "#e3f1e7" : "#0f2a1c"
                }
                Rectangle {
                    objectName: "selectionBand"
                    visible: row.inSelection && row.bandEnd > row.bandStart
                    x: 8 + row.bandStart * log.charWidth
                    width: Math.max(row.bandEnd - row.bandStart, 0) * log.charWidth
                    height: log.rowHeight
                    color: log.day ? "#a9d8ba" : "#1d5a3a"
                }
                Row {
                    x: 8
                    height: log.rowHeight
                    Text {
                        id: timeText
                        height: log.rowHeight
                        verticalAlignment: Text.AlignVCenter
                        text: row.time
                        textFormat: Text.PlainText
                        font.family: log.fontFamily
                        font.pixelSize: 14
                        font.weight: row.weight
                        color: log.day ? "#008000" : "#3fbf78"
                    }
                    Item {
                        id: spacer
                        width: row.time.length > 0 ? 2 * log.charWidth : 0
                        height: 1
                    }
                    Text {
                        id: prefixText
                        height: log.rowHeight
                        verticalAlignment: Text.AlignVCenter
                        text: row.prefix
                        textFormat: Text.PlainText
                        font.family: log.fontFamily
                        font.pixelSize: 14
                        font.weight: row.weight
                        color: {
                            switch (row.channel) {
                            case 0: return log.day ? "#808080" : (row.inSelection ? "#9fdcb8" : "#4c8a66")
                            case 1: return log.day ? "#800080" : "#c3a6ff"
                            case 2: return log.day ? "#008080" : "#6ff3ff"
                            case 4: return log.day ? "#808000" : "#d4c24a"
                            default: return log.day ? "#000000" : "#5ccc8c"
                            }
                        }
                    }
                    Text {
                        id: lineText
                        height: log.rowHeight
                        verticalAlignment: Text.AlignVCenter
                        text: row.text
                        textFormat: Text.PlainText
                        font.family: log.fontFamily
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
            readonly property int hoverRow: {
                if (!containsMouse)
                    return -1
                const r = log.rowAt(mouseY)
                return r >= 0 && r < list.count ? r : -1
            }

            onPressed: (mouse) => {
                log.pointerX = mouse.x
                log.pointerY = mouse.y
                if (mouse.button === Qt.LeftButton) {
                    const r = log.rowAt(mouse.y)
                    if (r >= 0 && r < list.count) {
                        const c = log.columnAt(mouse.x)
                        AppState.log_pointer_pressed(r, c, (mouse.modifiers & Qt.ShiftModifier) !== 0)
                        log.pressRow = r
                        log.pressColumn = c
                    }
                }
                log.forceActiveFocus()
            }
            onPositionChanged: (mouse) => {
                log.pointerX = mouse.x
                log.pointerY = mouse.y
                if (log.pressRow >= 0)
                    AppState.log_pointer_moved(log.pressRow, log.pressColumn, log.rowAt(mouse.y), log.columnAt(mouse.x))
            }
            onReleased: {
                log.pressRow = -1
                AppState.log_viewport_changed(log.atEnd(), log.scrollable())
            }
            // A grab taken away ends the press, so the drag-scroll cannot run on.
            onCanceled: log.pressRow = -1
            onWheel: (wheel) => {
                // Pixels when the device gives them, else three rows a notch.
                const px = wheel.pixelDelta
                const dx = px.x !== 0 || px.y !== 0 ? px.x : wheel.angleDelta.x / 120 * 3 * log.rowHeight
                const dy = px.x !== 0 || px.y !== 0 ? px.y : wheel.angleDelta.y / 120 * 3 * log.rowHeight
                const shift = (wheel.modifiers & Qt.ShiftModifier) !== 0
                let horizontal = 0
                let vertical = 0
                if (Math.abs(dx) < 1e-6) {
                    if (shift) horizontal = dy; else vertical = dy
                } else {
                    if (shift) horizontal = dx; else vertical = dy
                }
                if (Math.abs(horizontal) >= 1e-6)
                    log.setHOffset(log.hOffset() - horizontal)
                if (Math.abs(vertical) >= 1e-6) {
                    log.setOffset(log.offset() - vertical)
                    log.reportScroll()
                }
                wheel.accepted = true
            }
        }
    }
}
