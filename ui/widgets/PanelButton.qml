import QtQuick

// The window's raised push button. Built from plain items so that screen readers get the
// caption as the button's name.
Rectangle {
    id: button
    property string text
    property bool lit: false
    signal clicked()

    implicitWidth: Math.max(caption.implicitWidth + 20, 56)
    implicitHeight: 24
    radius: 3
    color: area.pressed ? "#c8ccd2" : (area.containsMouse ? "#e4e7eb" : "#f0f2f4")
    border.color: lit ? "#2f9e5b" : "#9aa0a7"
    opacity: enabled ? 1 : 0.5

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) button.clicked()

    Text {
        id: caption
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: "#202428"
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (button.enabled) button.clicked()
    }
}
