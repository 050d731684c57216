import QtQuick
import Kelvo
import Kelvo.Ui

// The scope page: the controls strip over the plot area, 8 apart. It only binds to AppState
// and raises its callbacks; the sampling and the numbers are the controller's.
BoxLayout {
    id: page
    objectName: "scopePage"
    orientation: Qt.Vertical
    spacing: 8

    ScopeStrip {
        objectName: "scopeStrip"
        BoxLayout.fixed_height: 112
    }
    ScopePlotArea {
        objectName: "scopePlotArea"
        BoxLayout.vertical_stretch: 1
        BoxLayout.minimum_width: 50
        BoxLayout.minimum_height: 50
    }
}
