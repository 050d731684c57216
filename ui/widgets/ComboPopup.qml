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
        // The standard bar, there only while the rows do not fit.
        ScrollBar.vertical: ViewScrollBar { objectName: "popupScrollBar" }
    }
}
