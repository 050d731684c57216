import QtQuick

// The undo guard of a text input the user types into. The input's own undo history does not
// know the texts the program put into it, so undo after such a text would bring back text the
// user never typed. The host binds `text` to the input's text and sets `last_edit` at each of
// the user's edits; once the two differ at a key press, Control with Z or Y (undo and redo)
// does nothing for the rest of the guard's life.
QtObject {
    // The input's text.
    property string text
    // The text as of the user's last edit.
    property string last_edit: ""
    // The latch: set once, never cleared.
    property bool blocked: false

    // Asked at every key press, before the input sees it: whether the press is to be swallowed.
    // Key codes, not the event's text, which is a control character while Control is held.
    function swallows(event: KeyEvent): bool {
        if (text !== last_edit)
            blocked = true
        return blocked && (event.modifiers & Qt.ControlModifier) !== 0
                && (event.key === Qt.Key_Z || event.key === Qt.Key_Y)
    }
}
