pragma ComponentBehavior: Bound
import QtQuick
import Kelvo
import Kelvo.Ui

// TAG FILTER: one tick box per text channel of the chip; a cleared box hides that channel's
// rows from the log.
BoxLayout {
    objectName: "tagFilterPanel"
    orientation: Qt.Vertical
    spacing: 4

    CaptionLabel {
        objectName: "tagFilterCaption"
        BoxLayout.fixed_height: 18
        text: "TAG FILTER"
    }
    SunkenList {
        id: screen
        objectName: "tagFilterFrame"
        BoxLayout.vertical_stretch: 1
        BoxLayout.minimum_height: 0
        view.objectName: "tagFilterList"
        padding: 5
        spacing: 2
        model: AppState.tag_filter_rows
        delegate: TagFilterRow {
            x: screen.padding
            width: screen.row_width
            onImplicitWidthChanged: screen.report_row_width(implicitWidth)
            Component.onCompleted: screen.report_row_width(implicitWidth)
        }
    }
}
