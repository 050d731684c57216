import QtQuick
import QtQuick.Controls.Basic
import Kelvo.Ui

// The list a ComboField opens: as wide as the field but at least 150 (or the field's
// popup_width), one 22 px row per choice, at most 300 high and scrolling beyond that, placed
// 2 px below the field or, for a drop-up field, 2 px above it. A fresh instance is built for
// every opening and destroyed when it closes; a click on a row reports the row to the field,
// which closes the list.
Popup {
    id: combo_popup

    // The field that opened the list (also the popup's parent).
    property Item field: null

    readonly property bool use_labels: field !== null && field.labels_count > 0
    readonly property int row_count: field === null ? 0 : use_labels ? field.labels_count : field.model_count
    readonly property real list_height: Math.min(22 * row_count + 6, 300)

    x: 0
    y: field !== null && field.drop_up ? -2 - list_height : 24
    width: field === null ? 150 : field.popup_width > 0 ? field.popup_width : Math.max(field.width, 150)
    height: list_height
    padding: 0
    // Kept inside the window.
    margins: 0
    modal: false
    // Takes the keyboard while open, so that Escape reaches it.
    focus: true
    // Any click closes the list: outside by this policy, inside by the touch area below (a
    // row reports itself first).
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: null

    onClosed: destroy()

    contentItem: Item {
        SoftShadow {
            width: parent.width
            height: parent.height
            radius: 4
            offset_y: 3
            blur: 10
            colour: Theme.theme_popup_shadow
        }
        Rectangle {
            id: frame
            objectName: "popupFrame"
            width: parent.width
            height: combo_popup.list_height
            radius: 4
            border.width: 1
            color: Theme.theme_popup_background
            border.color: Theme.theme_popup_border

            MouseArea {
                anchors.fill: parent
                onClicked: combo_popup.close()
            }

            ListView {
                id: list
                objectName: "popupList"
                anchors.fill: parent
                topMargin: 3
                bottomMargin: 3
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: combo_popup.row_count
                delegate: ComboPopupRow {
                    popup: combo_popup
                    width: list.width
                }
                ScrollBar.vertical: ScrollBar {
                    id: bar
                    objectName: "popupScrollBar"
                    policy: ScrollBar.AsNeeded
                    // Only while the rows do not fit.
                    visible: size < 1.0
                    background: Rectangle {
                        color: bar.hovered || bar.pressed ? Theme.scroll_track_hover : "transparent"
                    }
                    contentItem: Rectangle {
                        implicitWidth: 6
                        implicitHeight: 6
                        radius: 3
                        color: bar.pressed ? Theme.scroll_thumb_pressed : Theme.scroll_thumb
                    }
                }
            }
        }
    }
}
