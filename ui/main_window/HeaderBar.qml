import QtQuick
import Kelvo
import Kelvo.Ui

// The header bar, which is also the window's title bar. Left to right: the logo, the brand
// badge with the product name and version, the connection lamp, the chip and port in use,
// and the minimise, maximise and close buttons. A press anywhere but on the buttons reaches
// the drag area below the row: a drag moves the window, a double click maximises it.
Rectangle {
    id: header
    objectName: "headerBar"

    readonly property bool day: AppState.day_theme

    // The badge is measured from its texts, so it fits them in whatever font serves.
    readonly property real divider_x: title.implicitWidth + (day ? 0 : 13) + 8
    // The divider's lines stand on whole pixels, where they are drawn anyway: Qt Quick's
    // software renderer loses an opaque line a pixel wide that stands at a fraction of a pixel
    // when the window is maximised. By day the line is the pixel 1.5 past divider_x.
    readonly property int divider_cell_x: Math.round(divider_x)
    readonly property int divider_line_x: day ? Math.round(divider_x + 1.5) - divider_cell_x : 1
    readonly property real badge_width: divider_x + 4 + 8 + version.implicitWidth + (day ? 0 : 13)
    readonly property color lamp_color: AppState.connected ? Theme.lamp_green : Theme.lamp_red
    // The badge's height, the connection lamp's size and each title bar button's width.
    readonly property int badge_height: 20
    readonly property int lamp_size: 8
    readonly property int title_button_width: 46

    // The chip and the port chosen, empty where the index names no row; the port follows in
    // brackets once there is one.
    readonly property string caption_chip: { chip_revision; return row_text(AppState.chip_list, AppState.chip_index) }
    readonly property string caption_port: { port_revision; return row_text(AppState.port_list, AppState.port_index) }
    readonly property string caption: caption_port === "" ? caption_chip : caption_chip + "-(" + caption_port + ")"

    // The buttons' symbols darken (by night: light up green) under the pointer.
    readonly property color idle_icon_color: Theme.theme_muted_colour
    readonly property color minimize_icon_color: minimizeButton.hovered ? Theme.title_button_icon_hover : idle_icon_color
    readonly property color maximize_icon_color: maximizeButton.hovered ? Theme.title_button_icon_hover : idle_icon_color
    readonly property color close_icon_color: closeButton.hovered ? Theme.close_button_icon_hover : idle_icon_color

    signal minimize_clicked()
    signal maximize_clicked()
    signal close_clicked()
    onMinimize_clicked: AppState.minimize_clicked()
    onMaximize_clicked: AppState.maximize_clicked()
    onClose_clicked: AppState.close_clicked()

    // Bumped on every change inside the two lists, so the captions read them again.
    property int chip_revision: 0
    property int port_revision: 0

    function row_text(list: QAbstractItemModel, row: int): string {
        if (list === null || row < 0 || row >= list.rowCount())
            return ""
        const value = list.data(list.index(row, 0))
        return value === undefined || value === null ? "" : String(value)
    }

    implicitHeight: 34
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.header_gradient_top }
        GradientStop { position: 1; color: Theme.header_gradient_bottom }
    }

    Connections {
        target: AppState.chip_list
        function onModelReset() { header.chip_revision++ }
        function onRowsInserted() { header.chip_revision++ }
        function onRowsRemoved() { header.chip_revision++ }
        function onRowsMoved() { header.chip_revision++ }
        function onDataChanged() { header.chip_revision++ }
        function onLayoutChanged() { header.chip_revision++ }
    }
    Connections {
        target: AppState.port_list
        function onModelReset() { header.port_revision++ }
        function onRowsInserted() { header.port_revision++ }
        function onRowsRemoved() { header.port_revision++ }
        function onRowsMoved() { header.port_revision++ }
        function onDataChanged() { header.port_revision++ }
        function onLayoutChanged() { header.port_revision++ }
    }

    // The two lower rules.
    Rectangle {
        objectName: "headerRuleDark"
        y: 32
        width: header.width
        height: 1
        color: Theme.header_rule_dark
    }
    Rectangle {
        objectName: "headerRuleLight"
        y: 33
        width: header.width
        height: 1
        color: Theme.header_rule_light
    }

    TitleDragArea {
        objectName: "titleDragArea"
        width: header.width
        height: 34
    }

    BoxLayout {
        objectName: "headerRow"
        width: header.width
        height: 32
        left_margin: 12
        spacing: 9

        Item {
            objectName: "logoCell"
            BoxLayout.fixed_width: 16
            Image {
                objectName: "logo"
                y: 8
                width: 16
                height: 16
                source: "../images/logo.png"
                smooth: true
                mipmap: true
                Accessible.role: Accessible.Graphic
            }
        }

        Item {
            id: brand
            objectName: "brandCell"
            BoxLayout.minimum_width: 0
            BoxLayout.horizontal_stretch: 1

            SoftShadow {
                y: 6
                width: header.badge_width
                height: header.badge_height
                radius: 3
                offset_y: header.day ? 0 : 1
                blur: header.day ? 0 : 3
                colour: Theme.badge_shadow
            }
            // By day the badge is bare text; by night a blue plate with rivets.
            Rectangle {
                id: badge
                objectName: "brandBadge"
                y: 6
                width: header.badge_width
                height: header.badge_height
                radius: 3
                border.width: header.day ? 0 : 1
                border.color: Theme.badge_border
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.badge_gradient_top }
                    GradientStop { position: 0.55; color: Theme.badge_gradient_middle }
                    GradientStop { position: 1; color: Theme.badge_gradient_bottom }
                }

                Rectangle {
                    x: 3
                    y: 1
                    width: header.badge_width - 6
                    height: 1
                    visible: !header.day
                    color: Theme.badge_highlight
                }
                // A rivet 4 px in from each end; a new badge width makes both anew.
                Item {
                    visible: !header.day
                    Repeater {
                        objectName: "badgeRivets"
                        model: [4, header.badge_width - 8]
                        Rectangle {
                            required property real modelData
                            x: modelData
                            y: 8
                            width: 4
                            height: 4
                            radius: 2
                            border.width: 1
                            border.color: Theme.badge_border
                            color: Theme.badge_rivet
                        }
                    }
                }
                Text {
                    id: title
                    objectName: "productTitle"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    x: header.day ? 0 : 13
                    y: (header.badge_height - height) / 2
                    text: AppState.product_name
                    font.family: Theme.fixed_family
                    font.pixelSize: Theme.text_size
                    font.weight: 700
                    font.letterSpacing: 0.6
                    color: Theme.badge_title_text
                }
                Item {
                    objectName: "badgeDivider"
                    x: header.divider_cell_x
                    y: 3
                    width: 4
                    height: 14
                    Rectangle {
                        width: 1
                        height: 14
                        visible: !header.day
                        color: Theme.badge_divider_shade
                    }
                    Rectangle {
                        x: header.divider_line_x
                        width: header.day ? 1 : 2
                        height: 14
                        color: Theme.badge_divider
                    }
                    Rectangle {
                        x: 3
                        width: 1
                        height: 14
                        visible: !header.day
                        color: Theme.badge_divider_light
                    }
                }
                Text {
                    id: version
                    objectName: "productVersion"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    x: header.divider_x + 12
                    y: title.y + title.baselineOffset - baselineOffset
                    text: "V3.0.1"
                    font.family: Theme.fixed_family
                    font.pixelSize: Theme.text_size
                    font.weight: 700
                    font.letterSpacing: 1
                    color: Theme.badge_version_text
                }
            }

            // The connection lamp: green while a port is open, else red.
            SoftShadow {
                x: header.badge_width + 10
                y: 12
                width: header.lamp_size
                height: header.lamp_size
                radius: header.lamp_size / 2
                blur: 7
                colour: header.lamp_color
            }
            Rectangle {
                objectName: "connectionLamp"
                x: header.badge_width + 10
                y: 12
                width: header.lamp_size
                height: header.lamp_size
                radius: header.lamp_size / 2
                border.width: 1
                border.color: Theme.theme_led_off_colour
                color: header.lamp_color
                Rectangle {
                    x: 1.76
                    y: 1.44
                    width: 2.56
                    height: 2.56
                    radius: 1.28
                    color: Theme.led_highlight_lit
                }
            }

            // Cut short with an ellipsis, and gone on a window too narrow for it; the lamp stays.
            Text {
                objectName: "headerCaption"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                x: header.badge_width + 26
                y: badge.y + title.y + title.baselineOffset - baselineOffset
                width: Math.max(0, brand.width - header.badge_width - 26)
                clip: true
                elide: Text.ElideRight
                text: header.caption
                textFormat: Text.PlainText
                font.family: Theme.fixed_family
                font.pixelSize: Theme.text_size
                font.weight: 700
                color: Theme.header_caption_text
            }
        }

        TitleBarButton {
            id: minimizeButton
            objectName: "minimizeButton"
            BoxLayout.fixed_width: header.title_button_width
            hover_face: Theme.title_button_hover_face
            pressed_face: Theme.title_button_pressed_face
            onClicked: header.minimize_clicked()
            Rectangle {
                objectName: "minimizeBar"
                x: 18
                y: 16
                width: 10
                height: 1
                color: header.minimize_icon_color
            }
        }

        // A square; while the window is maximised, two smaller ones: restore.
        TitleBarButton {
            id: maximizeButton
            objectName: "maximizeButton"
            BoxLayout.fixed_width: header.title_button_width
            hover_face: Theme.title_button_hover_face
            pressed_face: Theme.title_button_pressed_face
            onClicked: header.maximize_clicked()
            Loader {
                objectName: "headerAccent"
                x: 21
                y: 10
                width: 8
                height: 8
                active: AppState.window_cover_off
                sourceComponent: Rectangle {
                    color: "transparent"
                    border.width: 1
                    // qmllint disable unqualified
                    border.color: header.maximize_icon_color
                    // qmllint enable unqualified
                }
            }
            Rectangle {
                objectName: "maximizeSquare"
                x: 18
                y: AppState.window_cover_off ? 13 : 11
                width: AppState.window_cover_off ? 8 : 10
                height: width
                color: AppState.window_cover_off ? Theme.restore_square_fill : "transparent"
                border.width: 1
                border.color: header.maximize_icon_color
            }
        }

        TitleBarButton {
            id: closeButton
            objectName: "closeButton"
            BoxLayout.fixed_width: header.title_button_width
            hover_face: Theme.close_button_hover_face
            pressed_face: Theme.close_button_pressed_face
            onClicked: header.close_clicked()
            // The cross: two strokes over a 10 × 10 box at (18, 11), with room for the pen.
            Canvas {
                objectName: "closeCross"
                x: 17
                y: 10
                width: 12
                height: 12
                property color stroke_colour: header.close_icon_color
                onStroke_colourChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = stroke_colour
                    ctx.lineWidth = 1.2
                    ctx.beginPath()
                    ctx.moveTo(1, 1)
                    ctx.lineTo(11, 11)
                    ctx.moveTo(11, 1)
                    ctx.lineTo(1, 11)
                    ctx.stroke()
                }
            }
        }
    }
}
