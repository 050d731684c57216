import QtQuick
import Kelvo.Ui

// A caption label in a column of labels: a fixed width with the text against its right
// edge, so the fields that follow line up.
CaptionLabel {
    width: 70
    horizontalAlignment: Text.AlignRight
}
