import QtQuick
import Kelvo
import Kelvo.Ui

// The lower panel: HISTORY, LOGGING, SERIAL and TAG FILTER side by side on one plate. The
// history takes what the three fixed sections leave.
Rectangle {
    id: panel
    objectName: "lowerPanel"
    radius: 4
    color: Theme.pick("#E9ECEF", "#303236")
    border.color: Theme.theme_frame_colour

    BoxLayout {
        objectName: "sectionRow"
        anchors.fill: parent
        left_margin: 18
        right_margin: 18
        top_margin: 10
        bottom_margin: 10
        spacing: 16

        HistoryPanel {
            objectName: "historyPanel"
            BoxLayout.minimum_width: 200
            BoxLayout.horizontal_stretch: 1
        }
        LoggingPanel {
            BoxLayout.fixed_width: 100
        }
        SerialPanel {
            BoxLayout.fixed_width: 528
        }
        TagFilterPanel {
            BoxLayout.fixed_width: 130
        }
    }
}
