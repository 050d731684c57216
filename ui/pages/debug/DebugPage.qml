import QtQuick
import Kelvo
import Kelvo.Ui

// The DEBUG page: register read, write and dump, the 32 bits of the value, and the Wi-Fi
// debug controls with the false-alarm counters, in three cards one under the other, each as
// high as it asks. It only binds to AppState and raises its callbacks; every check and every
// command is the controller's.
BoxLayout {
    orientation: Qt.Vertical
    spacing: 6

    RegisterPanel {
        objectName: "registerCard"
    }
    BitValuePanel {
        objectName: "bitValueCard"
    }
    WifiDebugPanel {
        objectName: "wifiDebugCard"
    }
}
