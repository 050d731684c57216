import QtQuick
import Kelvo.Ui

// One title of the menu strip ("EDIT", "OPTION", "HELP"): its caption with 11 px free on
// either side. Only the pointer's hover changes its look; a click asks for its menu.
Item {
    id: title

    property string text
    signal clicked()
    readonly property bool hovered: touch.containsMouse

    implicitWidth: Math.ceil(caption.implicitWidth) + 22
    implicitHeight: 26

    Rectangle {
        objectName: "menuButtonHover"
        width: title.width
        height: title.height
        color: title.hovered ? Theme.menu_title_hover_background : "transparent"
    }
    Text {
        id: caption
        objectName: "menuButtonCaption"
        width: title.width
        height: title.height
        text: title.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.font_family
        font.pixelSize: Theme.caption_size
        font.weight: 600
        font.letterSpacing: 0.8
        color: title.hovered ? Theme.menu_title_hover_text : Theme.theme_muted_colour
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    MouseArea {
        id: touch
        width: title.width
        height: title.height
        hoverEnabled: true
        onClicked: title.clicked()
    }
}
