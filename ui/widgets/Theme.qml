pragma Singleton
import QtQuick
import Kelvo

// The day and night looks. Every colour here is one (day, night) pair picked by
// AppState.day_theme, so an element that binds to a pair repaints in the other theme the
// moment the flag changes; nothing caches a colour and nothing assigns one. Elements whose
// colour also depends on their own state pick the pair by that state first, then bind to it.
QtObject {
    id: theme

    readonly property bool day: AppState.day_theme

    // One colour of a pair, for the pairs that belong to a single element.
    function pick(day_colour, night_colour) { return day ? day_colour : night_colour }

    // Fonts. The proportional family of most texts follows the theme; the named fixed
    // families stay in both. Families the desktop lacks fall back through fontconfig.
    readonly property string font_family: day ? "Segoe UI" : "Segoe UI Semibold"
    readonly property int font_weight: day ? 400 : 600
    readonly property string fixed_family: "Segoe UI"
    readonly property string mono_family: "Consolas"
    // The log's family must be monospace, as its columns, band and hit test assume one width
    // for every character, and fontconfig would stand a proportional face in for a missing
    // one. Everything drawn in it, and the probe that measures its columns, names the family
    // resolved here.
    readonly property string log_family: Array.from(Qt.fontFamilies()).indexOf("Cascadia Mono") >= 0 ? "Cascadia Mono"
                                                                                              : "DejaVu Sans Mono"

    // Labels and field texts.
    readonly property color theme_label_colour: day ? "#2E3238" : "#C9CCD1"
    readonly property color theme_text_colour: day ? "#000000" : "#5CCC8C"
    readonly property color theme_field_text_readonly: day ? "#868B92" : "#4F8A68"
    readonly property color theme_field_text_disabled: day ? "#A7ACB2" : "#2C5A40"
    readonly property color theme_placeholder_colour: day ? "#9A9FA6" : "#3C7356"
    readonly property color theme_selection_text: day ? "#000000" : "#EAFFF1"
    readonly property color theme_selection_background: day ? "#9FD3B2" : "#1F6B44"

    // Field frames and faces. The frame is a top-to-bottom gradient of two stops.
    readonly property color theme_field_frame_gradient_top: day ? "#9A9FA6" : "#141517"
    readonly property color theme_field_frame_gradient_bottom: day ? "#FFFFFF" : "#5F636A"
    readonly property color theme_field_background: day ? "#F4F9F5" : "#0E1A12"
    readonly property color theme_field_background_inactive: day ? "#E4E9E6" : "#0A120D"
    readonly property color theme_green_text_colour: day ? "#008000" : "#3FBF78"
    readonly property color theme_field_border: day ? "#8FA596" : "#050806"
    readonly property color theme_empty_value_colour: day ? "#868B92" : "#4C8A66"
    readonly property color theme_caret_disabled: day ? "#9CBFA9" : "#2C5A40"

    // The drop-down list.
    readonly property color theme_popup_background: day ? "#F7FBF8" : "#07110B"
    readonly property color theme_popup_border: day ? "#9CBFA9" : "#2C5A40"
    readonly property color theme_popup_shadow: day ? "#40000000" : "#C0000000"
    readonly property color theme_row_hover_background: day ? "#D3EADB" : "#1B4A31"
    readonly property color theme_row_selected_background: day ? "#E3F1E7" : "#10301F"
    readonly property color theme_row_marker_colour: day ? "#12A150" : "#39FF7A"
    readonly property color theme_row_text_active: day ? "#000000" : "#C8FFDC"

    // Screw heads: a radial face of three stops (0, 0.7, 1), a rim and a slot.
    readonly property var theme_screw_head_gradient: day ? ["#FFFFFF", "#B4B9BF", "#8D939A"]
                                                         : ["#9A9EA5", "#5A5E64", "#3A3C40"]
    readonly property color theme_screw_rim_colour: day ? "#7D838A" : "#1C1D20"
    readonly property color theme_screw_slot_colour: day ? "#6A7077" : "#2B2D30"

    // The pairs that recur most in the rest of the window.
    readonly property color theme_frame_colour: day ? "#9AA0A7" : "#1C1D20"
    readonly property color theme_led_off_colour: day ? "#5A5F66" : "#111214"
    readonly property color theme_led_on_colour: day ? "#14C45A" : "#39FF7A"
    readonly property color theme_button_pressed_face: day ? "#B9BDC2" : "#26282B"
    readonly property color theme_button_hover_face: day ? "#FFFFFF" : "#7A7E85"
    readonly property color theme_button_face: day ? "#F0F1F3" : "#5A5D62"
    readonly property color theme_button_caption: day ? "#9AA0A7" : "#8A8E95"
    readonly property color theme_button_caption_hover: day ? "#2A2D31" : "#E4E6E9"
    readonly property color theme_button_caption_pressed: day ? "#1F2226" : "#F2F4F6"
    readonly property color theme_shadow_colour: day ? "#40000000" : "#A0000000"
    readonly property color theme_shadow_light_colour: day ? "#30000000" : "#88000000"
    readonly property color theme_muted_colour: day ? "#565C64" : "#A9ADB3"
    readonly property color theme_led_red_colour: day ? "#E5322D" : "#FF4B4B"
    // The three colours of the indicator lamps.
    readonly property color lamp_green: day ? "#14C45A" : "#39FF7A"
    readonly property color lamp_red: day ? "#E5322D" : "#FF4B4B"
    readonly property color lamp_amber: day ? "#F29A12" : "#FFB547"

    // Not a pair: the highlight spot of an indicator lamp, lit and unlit.
    readonly property color led_highlight_lit: "#B0FFFFFF"
    readonly property color led_highlight_unlit: "#22FFFFFF"

    // The panels' faint sheen, the same in both themes (stops at 0, .18, .34, .52, .70, .86, 1).
    readonly property var sheen_stops: [
        { colour: "#00FFFFFF", position: 0.0 }, { colour: "#0AFFFFFF", position: 0.18 },
        { colour: "#00FFFFFF", position: 0.34 }, { colour: "#07FFFFFF", position: 0.52 },
        { colour: "#00FFFFFF", position: 0.70 }, { colour: "#0BFFFFFF", position: 0.86 },
        { colour: "#00FFFFFF", position: 1.0 }
    ]

    // The standard scroll bars' light or dark scheme: the window sets it from its theme,
    // whatever scheme the desktop has, so that they match the window around them.
    readonly property bool scroll_dark: ColourScheme.dark
    readonly property color scroll_track_hover: scroll_dark ? "#2C2C2C" : "#F0F0F0"
    readonly property color scroll_thumb: scroll_dark ? "#14FFFFFF" : "#73000000"
    readonly property color scroll_thumb_pressed: scroll_dark ? "#C9FFFFFF" : "#99000000"
}
