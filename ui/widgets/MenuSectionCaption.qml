import QtQuick
import Kelvo
import Kelvo.Ui

// The caption over a group of menu entries: a thin line and a small muted heading. It takes
// no clicks of its own, so a click on it leaves the menu open.
Item {
    id: section

    property string text

    implicitHeight: 22
    BoxLayout.fixed_height: 22

    Rectangle {
        objectName: "menuSectionLine"
        x: 6
        y: 3
        width: Math.max(0, section.width - 12)
        height: 1
        color: Theme.menu_section_line
    }
    CaptionLabel {
        objectName: "menuSectionText"
        x: 9
        y: 5
        height: 17
        text: section.text
        color: Theme.theme_muted_colour
    }
}
