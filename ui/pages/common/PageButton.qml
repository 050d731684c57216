import QtQuick
import Kelvo
import Kelvo.Ui

// A panel button as a cell of a page's button row: 24 high at the top of its cell, never
// narrower than its caption (and its lamp) with their margins nor than 50, asking for
// `preferred_width` when the page gives one, and taking a share of surplus width only while
// it shows a lamp.
PanelButton {
    // The width the row should give it; 0 asks for the caption's own.
    property real preferred_width: 0

    BoxLayout.minimum_width: implicitWidth
    BoxLayout.preferred_width: preferred_width > 0 ? preferred_width : implicitWidth
    BoxLayout.horizontal_stretch: lamp ? 1 : 0
    BoxLayout.fixed_height: 24
}
