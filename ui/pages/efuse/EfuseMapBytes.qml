import QtQuick
import Kelvo

// The map's byte texts as the grid shows them, read out of AppState.efuse_rows (one entry a
// byte: two hex digits, or empty while the byte was not read) whenever that model changes.
// The model is the controller's; this only keeps a copy that every cell can look into
// without asking the model a thousand times.
QtObject {
    id: bytes

    property var texts: []

    // The text of byte `index`; empty for a byte beyond the end of the map.
    function text_at(index: int): string {
        return index >= 0 && index < texts.length ? texts[index] : ""
    }

    function read() {
        const model = AppState.efuse_rows
        const count = model ? model.rowCount() : 0
        const out = []
        for (let i = 0; i < count; ++i) {
            const value = model.data(model.index(i, 0))
            out.push(value === undefined || value === null ? "" : String(value))
        }
        texts = out
    }

    Component.onCompleted: read()

    readonly property Connections state_watch: Connections {
        target: AppState
        function onEfuse_rowsChanged() { bytes.read() }
    }
    readonly property Connections model_watch: Connections {
        target: AppState.efuse_rows
        ignoreUnknownSignals: true
        function onModelReset() { bytes.read() }
        function onDataChanged() { bytes.read() }
        function onRowsInserted() { bytes.read() }
        function onRowsRemoved() { bytes.read() }
        function onLayoutChanged() { bytes.read() }
    }
}
