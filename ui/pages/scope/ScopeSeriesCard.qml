pragma ComponentBehavior: Bound
import QtQuick
import Kelvo
import Kelvo.Ui

// One series of the scope, as a card 190 high: a header with the "CH" badge, the pattern and
// the MIN, MAX, AVG and N statistics, the plot screen (graticule, curve, sample dots, the
// window's largest and smallest value), and the five time labels under it. A delegate of the
// `scope_series` rows: the row's fields arrive as the required properties. It only shows
// them; all series share one colour.
Item {
    id: card

    required property string pattern
    required property string min_text
    required property string max_text
    required property string avg_text
    required property int sample_count
    required property string window_min_text
    required property string window_max_text
    // The curve's points (the record's path commands without their text).
    required property scopeSeriesPath path
    required property var points
    // The texts under the plot: the window's start, its quarters and its end.
    property var time_labels: null

    readonly property color series_colour: Theme.scope_series_colour
    // The screen: the card less 20 across, 132 high; the time line the card less 14.
    readonly property real screen_width: Math.max(0, width - 20)
    readonly property real screen_height: 132

    // The narrowest card that still shows every statistic whole.
    implicitWidth: header.minimum_width + 14
    implicitHeight: 190

    Rectangle {
        objectName: "cardFrame"
        width: card.width
        height: card.height
        radius: 5
        border.width: 1
        border.color: Theme.theme_frame_colour
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.series_card_gradient_top }
            GradientStop { position: 1; color: Theme.series_card_gradient_bottom }
        }
    }
    Rectangle {
        x: 4
        y: 1
        width: Math.max(0, card.width - 8)
        height: 1
        color: Theme.card_highlight
    }

    // Statistics stand together at the right end; the pattern takes what is left and elides.
    BoxLayout {
        id: header
        objectName: "cardHeader"
        x: 7
        y: 7
        width: Math.max(0, card.width - 14)
        height: 16
        spacing: 14

        Rectangle {
            objectName: "seriesBadge"
            BoxLayout.fixed_width: 30
            radius: 2
            color: card.series_colour
            Text {
                width: 30
                height: 16
                text: "CH"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.fixed_family
                font.pixelSize: Theme.caption_size
                font.weight: Theme.day ? 600 : 700
                color: Theme.series_badge_text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            objectName: "seriesName"
            BoxLayout.horizontal_stretch: 1
            BoxLayout.minimum_width: Math.ceil(ellipsis.advanceWidth)
            text: card.pattern
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.mono_family
            font.pixelSize: Theme.text_size
            font.weight: Theme.day ? 600 : 700
            color: card.series_colour
            Accessible.role: Accessible.StaticText
            Accessible.name: text

            TextMetrics {
                id: ellipsis
                text: "…"
                font.family: Theme.mono_family
                font.pixelSize: Theme.text_size
                font.weight: Theme.day ? 600 : 700
            }
        }
        StatText {
            objectName: "seriesMin"
            text: "MIN " + card.min_text
        }
        StatText {
            objectName: "seriesMax"
            text: "MAX " + card.max_text
        }
        StatText {
            objectName: "seriesAvg"
            text: "AVG " + card.avg_text
            font.weight: Theme.day ? 600 : 700
            color: Theme.series_average_text
        }
        StatText {
            objectName: "seriesCount"
            text: "N " + card.sample_count
            color: Theme.theme_muted_colour
        }
    }

    component StatText: Text {
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.mono_family
        font.pixelSize: Theme.detail_size
        color: Theme.theme_label_colour
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    component ValueLabel: Text {
        x: 4
        textFormat: Text.PlainText
        font.family: Theme.mono_family
        font.pixelSize: Theme.caption_size
        color: Theme.theme_green_text_colour
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The plot frame, its dark bezel, and the screen inside.
    Rectangle {
        objectName: "plotFrame"
        x: 7
        y: 28
        width: Math.max(0, card.width - 14)
        height: 138
        radius: 4
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.bevel_gradient_top }
            GradientStop { position: 1; color: Theme.bevel_gradient_bottom }
        }
        Rectangle {
            objectName: "plotBezel"
            x: 1
            y: 1
            width: Math.max(0, card.width - 16)
            height: 136
            radius: 3
            color: Theme.screen_ring

            Item {
                objectName: "plotScreen"
                x: 2
                y: 2
                width: card.screen_width
                height: card.screen_height
                clip: true

                ScopePlot {
                    objectName: "scopePlot"
                    width: card.screen_width
                    height: card.screen_height
                    radius: 2
                    path: card.path
                    points: card.points
                    screen_centre_colour: Theme.screen_glow_centre
                    screen_edge_colour: Theme.screen_glow_edge
                    major_colour: Theme.plot_major_grid
                    centre_colour: Theme.plot_centre_line
                    minor_colour: Theme.plot_minor_grid
                    curve_colour: card.series_colour
                    dot_colour: Theme.plot_dot
                }
                ValueLabel {
                    objectName: "windowMaxLabel"
                    y: 3
                    text: card.window_max_text
                }
                ValueLabel {
                    objectName: "windowMinLabel"
                    y: card.screen_height - 15
                    text: card.window_min_text
                }
            }
        }
    }

    // The time line: each label centred on its quarter mark, the first and last kept inside.
    Item {
        id: time_line
        objectName: "timeLine"
        x: 7
        y: 171
        width: Math.max(0, card.width - 14)
        height: 12

        Repeater {
            model: card.time_labels
            delegate: Text {
                required property int index
                required property string display
                objectName: "timeLabel"
                x: Math.min(time_line.width - width, Math.max(0, index * time_line.width / 4 - width / 2))
                height: 12
                text: display
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.mono_family
                font.pixelSize: Theme.caption_size
                color: Theme.theme_muted_colour
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
