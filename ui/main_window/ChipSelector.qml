import QtQuick
import QtQml.Models
import Kelvo
import Kelvo.Ui

// The chip selector at the start of the toolbar: "CHIP", the chosen chip's name in the amber
// fixed-width face and a caret, in a frame of its own. It takes no keys: a click opens the
// chip list under the frame, and a row of the list chooses the chip. The choice is written to
// AppState.chip_index at once and then reported through chip_selected, whose handler may
// refuse it and write the previous chip back.
Item {
    id: selector

    // The shown chip's index (linked with AppState.chip_index), how many chips there are and
    // the shown chip's name.
    readonly property int current_index: AppState.chip_index
    readonly property int row_count: names.count
    readonly property string current_value: row_text(current_index)
    // The list this selector opened last; null once it closed.
    property ComboPopup popup: null
    // The frame's height; the list opens under it.
    readonly property int frame_height: 26

    // Bumped whenever the names gain or lose an entry, so that the texts are read again.
    property int names_revision: 0

    // The name of `row`, or "" outside the list (no placeholder).
    function row_text(row: int): string {
        names_revision
        if (row < 0 || row >= names.count)
            return ""
        const entry = names.objectAt(row) as ChipName
        return entry === null ? "" : entry.display
    }

    function open_list() {
        const shown = list_component.createObject(selector, {
            parent: selector,
            row_count: Qt.binding(() => selector.row_count),
            source: selector,
            current_index: Qt.binding(() => selector.current_index),
            list_width: 200,
            // Under the frame, 2 px apart.
            y: selector.frame_height + 2
        }) as ComboPopup
        shown.chosen.connect(selector.choose)
        const previous = popup
        popup = null
        if (previous)
            previous.close()
        popup = shown
        shown.open()
    }

    // A row of the list was clicked: the chip index, then the callback, then the list closes.
    function choose(row: int) {
        AppState.chip_index = row
        AppState.chip_selected(row)
        const shown = popup
        popup = null
        if (shown)
            shown.close()
    }

    implicitWidth: content.implicitWidth
    implicitHeight: frame_height

    // One entry per model row, so that the names follow the model's changes.
    Instantiator {
        id: names
        model: AppState.chip_list
        delegate: ChipName {}
        onObjectAdded: selector.names_revision++
        onObjectRemoved: selector.names_revision++
    }
    Component {
        id: list_component
        ComboPopup {}
    }

    Rectangle {
        id: frame
        objectName: "chipFrame"
        width: selector.width
        height: selector.frame_height
        radius: 4
        border.width: 1
        border.color: touch.containsMouse ? Theme.chip_frame_hover : Theme.theme_frame_colour
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.chip_gradient_top }
            GradientStop { position: 1; color: Theme.chip_gradient_bottom }
        }

        BoxLayout {
            id: content
            width: frame.width
            height: selector.frame_height
            left_margin: 9
            right_margin: 9
            spacing: 8
            alignment: BoxLayout.Start

            CaptionLabel {
                objectName: "chipLabel"
                text: "CHIP"
                color: Theme.theme_muted_colour
            }
            Text {
                objectName: "chipValue"
                text: selector.current_value
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.mono_family
                font.pixelSize: Theme.title_size
                font.weight: Theme.day ? 400 : 700
                color: Theme.chip_value_text
                BoxLayout.minimum_width: 80
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item {
                objectName: "chipCaretCell"
                BoxLayout.fixed_width: 9
                BoxLayout.horizontal_stretch: 1

                DropCaret {
                    objectName: "chipCaret"
                    x: 0.5
                    y: 10.5
                    fill: Theme.theme_muted_colour
                }
            }
        }
    }

    MouseArea {
        id: touch
        objectName: "chipTouchArea"
        width: selector.width
        height: selector.frame_height
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: selector.open_list()
    }
}
