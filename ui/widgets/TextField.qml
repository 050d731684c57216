import QtQuick
import Kelvo.Ui

// One-line text entry with a bevelled frame and a placeholder. The host binds `text` to its
// state and writes the state back from `edited`, which only the user's own edits raise. Its
// undo guard keeps undo from bringing back a text the program put there.
FocusScope {
    id: field

    property alias text: input.text
    property string placeholder_text
    property bool read_only: false
    // The most characters the field holds. An edit of the user's that would make the text
    // longer (a long paste, most often) is not taken at all: the field goes back to the text
    // it had and raises `too_long`, so that nothing is cut short without a word.
    property int maximum_length: 32767

    // Raised after every change the user makes, with the new text.
    signal edited(string text)
    // Raised when the field did not take an edit that would have made it too long.
    signal too_long()
    // Raised when the user presses Enter.
    signal accepted()
    // Every key press that the undo guard let through, before the input edits with it: a
    // handler that accepts the event keeps it from the input (the CMD line's Ctrl+C).
    signal key_pressed(var event)

    readonly property bool editable: enabled && !read_only
    readonly property bool editing: input.activeFocus && editable
    readonly property bool empty: input.text === ""

    // The last text the field showed within its length, and whether the field is putting it
    // back. Put back by editing, not by assigning `text`, which would drop the host's binding.
    property string kept_text: ""
    property bool restoring: false

    implicitWidth: Math.ceil(input.contentWidth) + 14
    implicitHeight: 24

    // The bevelled frame; the text never paints over it.
    FieldFrame {
        id: frame
        anchors.fill: parent
        inactive: !field.editable
        highlighted: field.editing

        TextInput {
            id: input
            objectName: "textInput"
            x: 7
            width: Math.max(0, frame.inside.width - 14)
            height: frame.inside.height
            focus: true
            // A stop of the window's Tab order while the user can edit it. One that turns
            // read-only while it holds the keys stays one until they leave it, and not after:
            // Qt refuses to change this while the item holds the keys, and the refused value
            // would keep it a stop for good.
            activeFocusOnTab: field.editable || input.activeFocus
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            readOnly: field.read_only
            selectByMouse: true
            // One over, so that an edit past the length shows as such and is put back.
            maximumLength: field.maximum_length + 1
            font.family: Theme.font_family
            font.pixelSize: Theme.text_size
            font.weight: Theme.font_weight
            color: !field.enabled ? Theme.theme_field_text_disabled
                                  : field.read_only ? Theme.theme_field_text_readonly
                                                    : Theme.theme_text_colour
            selectedTextColor: Theme.theme_selection_text
            selectionColor: Theme.theme_selection_background

            Accessible.role: Accessible.EditableText
            Accessible.readOnly: !field.editable
            Accessible.editable: field.editable

            UndoGuard {
                id: guard
                text: input.text
            }
            Keys.onPressed: (event) => {
                if (guard.swallows(event)) {
                    event.accepted = true
                    return
                }
                field.key_pressed(event)
            }
            onTextChanged: {
                if (!field.restoring && text.length <= field.maximum_length)
                    field.kept_text = text
            }
            onTextEdited: {
                if (field.restoring)
                    return
                if (text.length > field.maximum_length) {
                    field.restoring = true
                    input.remove(0, input.length)
                    input.insert(0, field.kept_text)
                    field.restoring = false
                    // The undo history now holds the refused text.
                    guard.blocked = true
                    field.too_long()
                    return
                }
                guard.last_edit = text
                field.edited(text)
            }
            onAccepted: field.accepted()
        }

        Text {
            id: placeholder
            objectName: "placeholder"
            x: 8
            width: Math.max(0, field.width - 14)
            height: frame.inside.height
            visible: field.empty
            text: field.placeholder_text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.font_family
            font.pixelSize: Theme.text_size
            font.weight: Theme.font_weight
            color: Theme.theme_placeholder_colour

            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
