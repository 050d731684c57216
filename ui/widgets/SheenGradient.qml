import QtQuick

// The faint left-to-right sheen laid over the panels; the same in both themes.
Gradient {
    orientation: Gradient.Horizontal
    GradientStop { position: 0.0; color: "#00FFFFFF" }
    GradientStop { position: 0.18; color: "#0AFFFFFF" }
    GradientStop { position: 0.34; color: "#00FFFFFF" }
    GradientStop { position: 0.52; color: "#07FFFFFF" }
    GradientStop { position: 0.70; color: "#00FFFFFF" }
    GradientStop { position: 0.86; color: "#0BFFFFFF" }
    GradientStop { position: 1.0; color: "#00FFFFFF" }
}
