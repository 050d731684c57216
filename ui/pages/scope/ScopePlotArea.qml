import QtQuick
import QtQuick.Controls.Basic as Controls
import Kelvo
import Kelvo.Ui

// The scope's plot area: a framed, scrolling list of one card per series of
// AppState.scope_series, or, while there is none, the hint of what to do. The list scrolls by
// the wheel and its standard bars only when the cards need more room than it shows; dragging
// the content with the pointer does nothing.
Rectangle {
    id: area

    radius: 5
    border.width: 1
    border.color: Theme.theme_frame_colour
    color: Theme.page_area_background
    // The list's own narrowest and lowest size, which the page's column reports.
    implicitWidth: rows.minimum_width
    implicitHeight: 50

    // The controller thins each curve to the pixel columns of a screen: a card is the list
    // less its margins, its screen the card less 20.
    Binding {
        target: AppState
        property: "scope_plot_columns"
        value: Math.max(1, Math.ceil((rows.width - 2 * rows.margins - 20) * Screen.devicePixelRatio))
    }

    // Cards scrolled half out of view are cut inside the frame's border, not over it.
    Item {
        objectName: "scopePlotClip"
        x: 1
        y: 1
        width: Math.max(0, area.width - 2)
        height: Math.max(0, area.height - 2)
        clip: true

        Loader {
            objectName: "scopeEmptyHint"
            x: -1
            y: -1
            width: area.width
            height: area.height
            active: cards.count === 0
            sourceComponent: ScopeEmptyHint {}
        }

        Flickable {
            id: list
            objectName: "scopeSeriesView"
            x: -1
            y: -1
            width: area.width
            height: area.height
            interactive: false
            boundsBehavior: Flickable.StopAtBounds
            // Never smaller than what shows; larger where the cards need it, then it scrolls.
            contentWidth: Math.max(width, rows.minimum_width)
            contentHeight: Math.max(height, rows.minimum_height)
            // Each bar shows for as long as the cards need more room than shows that way.
            Controls.ScrollBar.vertical: ViewScrollBar { objectName: "scopeVerticalBar" }
            Controls.ScrollBar.horizontal: ViewScrollBar { objectName: "scopeHorizontalBar" }
            // The wheel scrolls the list (the content itself does not follow the pointer).
            WheelScroller {
                view: list
            }

            BoxLayout {
                id: rows
                objectName: "scopeSeriesColumn"
                width: list.contentWidth
                height: list.contentHeight
                orientation: Qt.Vertical
                margins: 6
                spacing: 6
                alignment: BoxLayout.Start

                Repeater {
                    id: cards
                    model: AppState.scope_series
                    delegate: ScopeSeriesCard {
                        objectName: "scopeSeriesCard"
                        time_labels: AppState.scope_time_labels
                        BoxLayout.fixed_height: 190
                    }
                }
            }
        }
    }
}
