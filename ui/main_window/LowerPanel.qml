import QtQuick
import Kelvo
import Kelvo.Ui

// The lower panel: HISTORY, LOGGING, SERIAL and TAG FILTER side by side on one plate with a
// screw in each corner. The history takes what the three fixed sections leave.
Card {
    id: panel
    objectName: "lowerPanel"

    ScrewHead { objectName: "screwTopLeft"; x: 5; y: 5 }
    ScrewHead { objectName: "screwTopRight"; x: panel.width - 12; y: 5 }
    ScrewHead { objectName: "screwBottomLeft"; x: 5; y: 108 }
    ScrewHead { objectName: "screwBottomRight"; x: panel.width - 12; y: 108 }

    BoxLayout {
        objectName: "sectionRow"
        width: panel.width
        height: panel.height
        left_margin: 18
        right_margin: 18
        top_margin: 10
        bottom_margin: 10
        spacing: 16

        HistoryPanel {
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
