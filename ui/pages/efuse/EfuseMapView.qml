import QtQuick
import Kelvo
import Kelvo.Ui

// The eFuse map area of the main area, shown while the eFuse page is open: the map grid while
// the chip has a map (AppState.efuse_available), else a one-line notice. Exactly one of the
// two exists at a time; the grid is built afresh, scrolled to the top, each time the map
// becomes available, and dropped with its cells when it stops being so.
Rectangle {
    id: view
    objectName: "efuseMapView"

    color: Theme.theme_field_background

    Loader {
        objectName: "efuseHintLoader"
        width: view.width
        height: view.height
        active: !AppState.efuse_available
        sourceComponent: Text {
            objectName: "efuseHintText"
            text: "This chip has no eFuse map."
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
            font.family: Theme.fixed_family
            font.pixelSize: Theme.text_size
            color: Theme.theme_muted_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Loader {
        objectName: "efuseGridLoader"
        width: view.width
        height: view.height
        active: AppState.efuse_available
        sourceComponent: EfuseGrid {}
    }
}
