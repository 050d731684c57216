import QtQuick
import Kelvo
import Kelvo.Ui

// The command row: "CMD" and the command field. Enter sends the field (also when empty),
// Up and Down recall earlier commands, Ctrl+C and Esc send their control bytes to the board.
Item {
    id: row

    CaptionLabel {
        width: 30
        height: 24
        text: "CMD"
    }
    TextField {
        id: cmdField
        objectName: "cmdField"
        x: 38
        width: Math.max(row.width - 38, 0)
        height: 24
        placeholder_text: "Type a command, press Enter to send, double-click a history entry to resend"
        text: AppState.command_text
        onEdited: (text) => AppState.command_text = text
        onKey_pressed: (event) => {
            if (event.key === Qt.Key_C && (event.modifiers & Qt.ControlModifier)) {
                AppState.send_ctrl_c(); event.accepted = true
            } else if (event.key === Qt.Key_Escape) {
                AppState.send_escape(); event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                AppState.send_command(); event.accepted = true
            } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                AppState.history_navigate(event.key === Qt.Key_Up); event.accepted = true
            }
        }
    }
}
