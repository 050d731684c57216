import QtQuick
import Kelvo
import Kelvo.Ui

// The window's drop-down selector: a 22 px field showing the current choice that opens its
// list (ComboPopup) as a popup. A plain field opens from anywhere on it; an editable one holds
// a text input for values not in the list (the baud rate) and opens only from its caret.
//
// `model` and `labels` may be a list model of texts (AppState's lists) or a JS array. The
// host binds `current_index` (and `edit_text`) to its state with Binding elements, which a
// choice does not break, and writes its state back on `picked` or on the change signals.
Item {
    id: field

    property var model: null
    property var labels: null
    property int current_index: 0
    property bool editable: false
    property string edit_text: ""
    property bool drop_up: false
    property real popup_width: 0
    // The face's height inside the 1 px frame, which its value and caret fill.
    readonly property int face_height: 20

    // Raised with the chosen row after every pick, also when the row was already current.
    signal picked(int index)

    readonly property string current_value: { model_revision; return text_at(model, current_index) }
    readonly property int model_count: { model_revision; return count_of(model) }
    readonly property int labels_count: { labels_revision; return count_of(labels) }
    // The pointer is over the field while opening from anywhere is possible.
    readonly property bool hovered: touch.enabled && touch.containsMouse && enabled
    // The editable field's value input holds the keys: it shows so as the field does under the
    // pointer.
    readonly property bool typing: valueInput.item !== null && (valueInput.item as Item).activeFocus
    // The list this field showed last; null once it closed.
    property ComboPopup popup: null

    // Bumped on every change inside a list model, so the bindings above read it again.
    property int model_revision: 0
    property int labels_revision: 0

    function is_model(source) { return source !== null && source !== undefined && typeof source.rowCount === "function" }
    function count_of(source) {
        if (Array.isArray(source))
            return source.length
        return is_model(source) ? source.rowCount() : 0
    }
    function text_at(source, row) {
        if (row < 0 || row >= count_of(source))
            return ""
        const v = Array.isArray(source) ? source[row] : source.data(source.index(row, 0))
        return v === undefined || v === null ? "" : String(v)
    }
    // The text a list row shows: its label when there are labels, else its value.
    function row_text(row) {
        labels_revision; model_revision
        return labels_count > 0 ? text_at(labels, row) : text_at(model, row)
    }

    function open_list() {
        if (!enabled)
            return
        const shown = popup_component.createObject(field, {
            parent: field,
            row_count: Qt.binding(() => field.labels_count > 0 ? field.labels_count : field.model_count),
            source: field,
            current_index: Qt.binding(() => field.current_index),
            drop_up: Qt.binding(() => field.drop_up),
            list_width: Qt.binding(() => field.popup_width > 0 ? field.popup_width : Math.max(field.width, 150))
        }) as ComboPopup
        shown.chosen.connect(field.choose)
        const previous = popup
        popup = null
        if (previous)
            previous.close()
        popup = shown
        shown.open()
    }

    // The popup's choice: the index, the edit text, the callback, then the list closes.
    function choose(row) {
        current_index = row
        if (editable)
            edit_text = text_at(model, row)
        picked(row)
        const shown = popup
        popup = null
        if (shown)
            shown.close()
    }

    implicitWidth: row.implicitWidth + 2
    implicitHeight: 22
    height: 22

    Connections {
        target: field.is_model(field.model) ? field.model : null
        function onModelReset() { field.model_revision++ }
        function onRowsInserted() { field.model_revision++ }
        function onRowsRemoved() { field.model_revision++ }
        function onRowsMoved() { field.model_revision++ }
        function onDataChanged() { field.model_revision++ }
        function onLayoutChanged() { field.model_revision++ }
    }
    Connections {
        target: field.is_model(field.labels) ? field.labels : null
        function onModelReset() { field.labels_revision++ }
        function onRowsInserted() { field.labels_revision++ }
        function onRowsRemoved() { field.labels_revision++ }
        function onRowsMoved() { field.labels_revision++ }
        function onDataChanged() { field.labels_revision++ }
        function onLayoutChanged() { field.labels_revision++ }
    }

    Component {
        id: popup_component
        ComboPopup {}
    }

    FieldFrame {
        id: frame
        width: field.width
        height: 22
        inactive: !field.enabled
        highlighted: field.hovered || field.typing

        BoxLayout {
            id: row
            width: frame.inside.width
            height: field.face_height
            left_margin: 7
            right_margin: 6
            spacing: 4

            // The loaded elements read the field they stand in.
            // qmllint disable unqualified
            Loader {
                objectName: "ComboValueText"
                active: !field.editable
                BoxLayout.horizontal_stretch: 1
                BoxLayout.minimum_width: item ? Math.min((item as Item).implicitWidth, ellipsis.width) : 0
                BoxLayout.fixed_height: field.face_height
                sourceComponent: Text {
                    text: field.current_value === "" ? "----" : field.current_value
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.font_family
                    font.pixelSize: Theme.text_size
                    font.weight: Theme.font_weight
                    color: !field.enabled ? Theme.theme_field_text_readonly
                                          : field.current_value === "" ? Theme.theme_empty_value_colour
                                                                       : Theme.theme_text_colour
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Loader {
                id: valueInput
                objectName: "ComboValueInput"
                active: field.editable
                BoxLayout.horizontal_stretch: 1
                BoxLayout.fixed_height: field.face_height
                sourceComponent: TextInput {
                    id: value_input
                    text: field.edit_text
                    enabled: field.enabled
                    activeFocusOnTab: field.enabled
                    verticalAlignment: TextInput.AlignVCenter
                    clip: true
                    selectByMouse: true
                    font.family: Theme.font_family
                    font.pixelSize: Theme.text_size
                    font.weight: Theme.font_weight
                    color: field.enabled ? Theme.theme_text_colour : Theme.theme_field_text_readonly
                    selectedTextColor: Theme.theme_selection_text
                    selectionColor: Theme.theme_selection_background
                    Accessible.role: Accessible.EditableText
                    Accessible.readOnly: false
                    UndoGuard {
                        id: guard
                        text: value_input.text
                    }
                    Keys.onPressed: (event) => {
                        if (guard.swallows(event))
                            event.accepted = true
                    }
                    onTextEdited: {
                        guard.last_edit = text
                        field.edit_text = text
                    }
                }
            }
            Item {
                id: caret_area
                BoxLayout.fixed_width: 9
                BoxLayout.fixed_height: field.face_height

                Loader {
                    objectName: "ComboOpenArea"
                    active: field.editable
                    width: 9
                    height: field.face_height
                    sourceComponent: MouseArea {
                        enabled: field.enabled
                        onClicked: field.open_list()
                    }
                }
                // qmllint enable unqualified
                DropCaret {
                    x: 0.5
                    y: 7.5
                    fill: field.enabled ? Theme.theme_green_text_colour : Theme.theme_caret_disabled
                }
            }
        }
    }

    TextMetrics {
        id: ellipsis
        font.family: Theme.font_family
        font.pixelSize: Theme.text_size
        font.weight: Theme.font_weight
        text: "\u2026"
    }

    MouseArea {
        id: touch
        objectName: "fieldTouchArea"
        width: field.width
        height: 22
        enabled: field.enabled && !field.editable
        hoverEnabled: true
        onClicked: field.open_list()
    }
}
