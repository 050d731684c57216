import QtQuick
import Kelvo.Ui

// The engraved groove between two menu titles: a dark and a light line, 1 px each, side by
// side, leaving 4 px free above and below.
Item {
    id: divider

    implicitWidth: 2
    implicitHeight: 26

    Rectangle {
        objectName: "dividerDark"
        x: 0
        y: 4
        width: 1
        height: Math.max(0, divider.height - 8)
        color: Theme.divider_dark
    }
    Rectangle {
        objectName: "dividerLight"
        x: 1
        y: 4
        width: 1
        height: Math.max(0, divider.height - 8)
        color: Theme.divider_light
    }
}
