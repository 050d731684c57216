import QtQuick
import Kelvo
import Kelvo.Ui

// The command row: "CMD" and the command field. Enter sends the field (also when empty: an
// empty line is a command to the board too), Up and Down recall earlier commands, Ctrl+C
// and Esc send their control bytes to the board and leave the typed text alone. A paste that
// would make the field longer than it holds is not taken, so no command is sent cut short.
Item {
    id: row
    objectName: "commandRow"

    // The command field: where the keys go when the element that held them goes away.
    readonly property Item field: cmd

    // The keys the row takes before the field sees them. Key codes, not the event's text,
    // which is a control character while Control is held. Ctrl+Shift+C is not the board's
    // interrupt: it goes on to the field.
    function command_key_pressed(event: KeyEvent) {
        const control = (event.modifiers & Qt.ControlModifier) !== 0
        const shift = (event.modifiers & Qt.ShiftModifier) !== 0
        if (event.key === Qt.Key_C && control && !shift)
            AppState.send_ctrl_c()
        else if (event.key === Qt.Key_Escape)
            AppState.send_escape()
        else if (event.key === Qt.Key_Up)
            AppState.history_navigate(true)
        else if (event.key === Qt.Key_Down)
            AppState.history_navigate(false)
        else
            return
        event.accepted = true
    }

    CaptionLabel {
        objectName: "cmdCaption"
        width: 30
        height: 24
        horizontalAlignment: Text.AlignRight
        text: "CMD"
    }
    TextField {
        id: cmd
        objectName: "cmdField"
        x: 38
        width: Math.max(row.width - 38, 0)
        height: 24
        placeholder_text: "Type a command, press Enter to send, double-click a history entry to resend"
        text: AppState.command_text
        onEdited: (text) => AppState.command_text = text
        onToo_long: AppState.command_too_long(maximum_length)
        onKey_pressed: (event) => row.command_key_pressed(event)
        onAccepted: AppState.send_command()
    }
}
