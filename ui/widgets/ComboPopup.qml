pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Kelvo.Ui

// The list a ComboField opens: as wide as the field but at least 150 (or the field's
// popup_width), one 22 px row per choice, at most 300 high and scrolling beyond that, placed
// 2 px below the field or, for a drop-up field, 2 px above it. A fresh instance is built for
// every opening and destroyed when it closes; a click on a row reports the row to the field,
// which closes the list.
PopupFrame {
    id: combo_popup

    // What the field that opened the list (also the popup's parent) gives it: how many rows,
    // the text of a row, the current row, where the list opens and how wide it is.
    property int row_count: 0
    // The field, asked for the text of each row.
    property var source: null
    property int current_index: -1
    property bool drop_up: false
    property real list_width: 150
    // A row was clicked.
    signal chosen(int row)

    function row_text(row) { return source ? source.row_text(row) : "" }

    readonly property real list_height: Math.min(22 * row_count + 6, 300)

    x: 0
    y: drop_up ? -2 - list_height : 24
    width: list_width
    height: list_height
    // Any click closes the list: outside by the frame's policy, inside by the touch area
    // below (a row reports itself first).
    panel.objectName: "popupFrame"
    panel_colour: Theme.theme_popup_background
    border_colour: Theme.theme_popup_border
    shadow_colour: Theme.theme_popup_shadow
    shadow_blur: 10

    MouseArea {
        anchors.fill: parent
        onClicked: combo_popup.close()
    }

    ListView {
        id: list
        objectName: "popupList"
        anchors.fill: parent
        // The rows take the pointer only once the list stands in its place: while it is being
        // shown it briefly lies at the window's corner, and a row that saw the pointer there
        // would keep its hover look.
        enabled: combo_popup.opened
        topMargin: 3
        bottomMargin: 3
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: combo_popup.row_count
        delegate: ComboPopupRow {
            width: list.width
            row_text: combo_popup.row_text(index)
            current: Math.abs(index - combo_popup.current_index) < 1e-6
            onChosen: (row) => combo_popup.chosen(row)
        }
        // A thin bar along the right edge, only while the rows do not fit: a 2 px thumb that
        // widens to 6 px under the pointer, with an arrow at either end that moves the list by
        // 10 px, shown while the pointer is over the bar.
        ScrollBar.vertical: ScrollBar {
            id: bar
            objectName: "popupScrollBar"
            policy: ScrollBar.AsNeeded
            visible: size < 1.0
            width: 14
            padding: 0
            topPadding: 16
            bottomPadding: 16
            // The thumb is never shorter than 16 px (or the whole bar when that is shorter).
            minimumSize: height > 32 ? Math.min(1, 16 / (height - 32)) : 1
            readonly property real thickness: hovered || pressed ? 6 : 2

            function step(by: real) {
                const range = list.contentHeight + list.topMargin + list.bottomMargin - list.height
                const top = list.originY - list.topMargin
                list.contentY = Math.max(top, Math.min(top + range, list.contentY + by))
            }

            background: Rectangle {
                radius: 7
                color: bar.hovered || bar.pressed ? Theme.scroll_track_hover : "transparent"
            }
            Repeater {
                model: [-1, 1]
                MouseArea {
                    id: arrow
                    required property int modelData
                    x: 3
                    y: modelData < 0 ? 4 : bar.height - 10
                    width: 8
                    height: 6
                    visible: bar.hovered || bar.pressed
                    hoverEnabled: true
                    onClicked: bar.step(10 * modelData)

                    Canvas {
                        readonly property color fill: arrow.containsMouse && !arrow.pressed
                                                      ? Theme.scroll_thumb_pressed : Theme.scroll_thumb
                        readonly property bool up: arrow.modelData < 0
                        anchors.centerIn: parent
                        width: arrow.pressed ? 6 : 8
                        height: arrow.pressed ? 4.5 : 6
                        onFillChanged: requestPaint()
                        onWidthChanged: requestPaint()
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.reset()
                            ctx.fillStyle = fill
                            ctx.beginPath()
                            ctx.moveTo(0, up ? height : 0)
                            ctx.lineTo(width, up ? height : 0)
                            ctx.lineTo(width / 2, up ? 0 : height)
                            ctx.closePath()
                            ctx.fill()
                        }
                    }
                }
            }
            contentItem: Item {
                implicitWidth: 14
                implicitHeight: 16

                Rectangle {
                    objectName: "popupScrollThumb"
                    x: 10 - width
                    width: bar.thickness
                    height: parent.height
                    radius: width / 2
                    color: Theme.scroll_thumb

                    Behavior on width {
                        NumberAnimation {
                            duration: 150
                            easing.type: Easing.Bezier
                            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                        }
                    }
                }
            }
        }
    }
}
