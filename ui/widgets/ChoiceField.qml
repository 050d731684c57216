import QtQuick
import Kelvo.Ui

// A captioned drop-down: a field label, then the drop-down field (`field`), which the main
// window configures. The window binds `current_index` and `edit_text` to AppState and writes
// AppState back on `picked` and `edit_text_edited`; a pick does not break those bindings.
Row {
    id: choice
    property string caption
    property alias field: combo
    property int current_index: 0
    property string edit_text: ""
    signal picked(int index)
    // The editable field's text changed by the user (typing or picking a row).
    signal edit_text_edited(string text)
    spacing: 6

    FieldLabel {
        height: 22
        text: choice.caption
    }
    ComboField {
        id: combo
        width: 120
        Accessible.name: choice.caption
        onPicked: (index) => choice.picked(index)
        onEdit_textChanged: if (edit_text !== choice.edit_text) choice.edit_text_edited(edit_text)
    }
    Binding {
        target: combo
        property: "current_index"
        value: choice.current_index
    }
    Binding {
        target: combo
        property: "edit_text"
        value: choice.edit_text
    }
}
