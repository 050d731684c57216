import QtQuick
import Kelvo
import Kelvo.Ui

// The log's context menu: "Copy" and "Clear Log". An entry closes the menu before it raises
// its callback, so the controller's answer never lands under an open menu. The log builds a
// new one for each right press (the plate destroys itself when it closes).
PopupFrame {
    id: menu

    property string font_family

    width: 160
    height: 54
    panel_colour: Theme.theme_popup_background
    border_colour: Theme.theme_popup_border
    shadow_colour: Theme.theme_popup_shadow
    shadow_blur: 10

    component Entry: Rectangle {
        id: entry
        property string text
        property string font_family
        signal clicked()

        x: 3
        width: 154
        height: 24
        radius: 2
        color: touch.containsMouse ? Theme.theme_row_hover_background : "transparent"

        Text {
            x: 9
            width: Math.max(entry.width - 12, 0)
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: entry.text
            elide: Text.ElideRight
            font.family: entry.font_family
            font.pixelSize: 14
            font.weight: Theme.day ? Font.Light : Font.DemiBold
            color: touch.containsMouse ? Theme.theme_row_text_active : Theme.theme_text_colour
        }
        MouseArea {
            id: touch
            anchors.fill: parent
            hoverEnabled: true
            onClicked: entry.clicked()
        }
    }

    Entry {
        objectName: "logMenuCopy"
        y: 3
        text: "Copy"
        font_family: menu.font_family
        onClicked: {
            menu.close()
            AppState.copy_selection()
        }
    }
    Entry {
        objectName: "logMenuClear"
        y: 27
        text: "Clear Log"
        font_family: menu.font_family
        onClicked: {
            menu.close()
            AppState.clear_log()
        }
    }
}
