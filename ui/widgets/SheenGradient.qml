import QtQuick
import Kelvo.Ui

// The faint left-to-right sheen laid over the panels; the same in both themes.
Gradient {
    orientation: Gradient.Horizontal
    GradientStop { position: Theme.sheen_stops[0].position; color: Theme.sheen_stops[0].colour }
    GradientStop { position: Theme.sheen_stops[1].position; color: Theme.sheen_stops[1].colour }
    GradientStop { position: Theme.sheen_stops[2].position; color: Theme.sheen_stops[2].colour }
    GradientStop { position: Theme.sheen_stops[3].position; color: Theme.sheen_stops[3].colour }
    GradientStop { position: Theme.sheen_stops[4].position; color: Theme.sheen_stops[4].colour }
    GradientStop { position: Theme.sheen_stops[5].position; color: Theme.sheen_stops[5].colour }
    GradientStop { position: Theme.sheen_stops[6].position; color: Theme.sheen_stops[6].colour }
}
