import QtQuick
import QtQuick.Controls.Basic

// A captioned drop-down over one of AppState's list models.
Row {
    id: field
    property string caption
    property alias model: box.model
    // The chosen row, kept by AppState; re-applied whenever the list is (re)filled.
    property int currentIndex: -1
    property alias editable: box.editable
    property alias editText: box.editText
    property alias box: box
    signal picked(int index)
    spacing: 6

    Text {
        width: 70
        height: box.height
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignRight
        text: field.caption
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.DemiBold
    }
    ComboBox {
        id: box
        width: 150
        height: 24
        textRole: "display"
        Accessible.name: field.caption
        onActivated: (index) => field.picked(index)
        onCountChanged: Qt.callLater(() => box.currentIndex = field.currentIndex)
    }
    onCurrentIndexChanged: box.currentIndex = currentIndex
}
