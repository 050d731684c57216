import QtQuick

// One of the title bar's window buttons: a face, transparent until the pointer is over it,
// that holds the button's symbol (declared inside it) and reports a left click.
Rectangle {
    id: button

    property color hover_face
    property color pressed_face
    readonly property bool hovered: touch.containsMouse
    readonly property bool pressed: touch.pressed
    signal clicked()

    implicitWidth: 46
    implicitHeight: 32
    color: pressed ? pressed_face : hovered ? hover_face : "transparent"

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onClicked: button.clicked()
    }
}
