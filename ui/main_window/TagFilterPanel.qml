import QtQuick
import QtQuick.Controls.Basic
import Kelvo
import Kelvo.Ui

// TAG FILTER: one check box per channel of the chip; a cleared box hides that channel's
// rows from the log.
BoxLayout {
    objectName: "tagFilterPanel"
    orientation: Qt.Vertical
    spacing: 4

    CaptionLabel {
        BoxLayout.fixed_height: 18
        text: "TAG FILTER"
    }
    FramedPanel {
        id: frame
        BoxLayout.vertical_stretch: 1
        BoxLayout.minimum_height: 0

        ListView {
            objectName: "tagFilterList"
            anchors.fill: parent
            topMargin: 5
            bottomMargin: 5
            spacing: 2
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: AppState.tag_filter_rows
            delegate: CheckBox {
                required property int index
                required property string name
                required property bool enabled
                x: 5
                height: 20
                padding: 0
                text: name
                checked: enabled
                font.pixelSize: 10
                onClicked: AppState.tag_filter_toggled(index)
            }
        }
    }
}
