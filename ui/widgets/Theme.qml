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

    // Fonts. The proportional family of most texts follows the theme; the named fixed
    // families stay in both. Where the machine lacks a named family, the program stands in a
    // face of its own choosing (see stand_in_fonts.hpp), never fontconfig's default sans: the
    // fixed families, the log's among them, always resolve to a monospace face, as the log's
    // columns, band and hit test assume one width for every character.
    readonly property string font_family: day ? "Segoe UI" : "Segoe UI Semibold"
    readonly property int font_weight: day ? 400 : 600
    readonly property string fixed_family: "Segoe UI"
    readonly property string mono_family: "Consolas"
    readonly property string log_family: "Cascadia Mono"
    // The window's default, for the texts that name no family of their own: the fixed family.
    readonly property string default_family: fixed_family
    // Text sizes in pixels, the same in both themes. Captions: the small labels in front of
    // fields and over panels, menu titles and the scope card's marks. Details: button
    // captions, the status line and the notes and figures beside a page's main texts. Text:
    // fields, lists and rows, the window's default. Titles: the dialogs' titles and the chip's
    // name. Log text: the log's rows and the menu entries in the log's face.
    readonly property int caption_size: 10
    readonly property int detail_size: 11
    readonly property int text_size: 12
    readonly property int title_size: 13
    readonly property int log_text_size: 14

    // Labels and field texts.
    readonly property color theme_label_colour: day ? "#2E3238" : "#C9CCD1"
    readonly property color theme_text_colour: day ? "#000000" : "#5CCC8C"
    readonly property color theme_field_text_readonly: day ? "#868B92" : "#4F8A68"
    readonly property color theme_field_text_disabled: day ? "#A7ACB2" : "#2C5A40"
    readonly property color theme_placeholder_colour: day ? "#9A9FA6" : "#3C7356"
    readonly property color theme_selection_text: day ? selection_text_day : selection_text_night
    readonly property color theme_selection_background: day ? selection_background_day : selection_background_night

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

    // The window's own background and its 1 px outline.
    readonly property color window_background: day ? "#D9DCE0" : "#2B2D30"
    readonly property color window_outline: day ? "#AAB0B6" : "#0C0D0E"

    // The header bar: its face, the two rules under it and the chip and port caption.
    readonly property color header_gradient_top: day ? "#E6E8EB" : "#232427"
    readonly property color header_gradient_bottom: day ? "#D4D7DB" : "#1B1C1F"
    readonly property color header_rule_dark: day ? "#AAB0B6" : "#0C0D0E"
    readonly property color header_rule_light: day ? "#FFFFFF" : "#3D4045"
    readonly property color header_caption_text: day ? "#000000" : "#5CCC8C"
    // The product badge: bare text by day, a blue plate by night.
    readonly property color badge_shadow: day ? "transparent" : "#AA000000"
    readonly property color badge_gradient_top: day ? "transparent" : "#3A75C4"
    readonly property color badge_gradient_middle: day ? "transparent" : "#1B5198"
    readonly property color badge_gradient_bottom: day ? "transparent" : "#123A70"
    readonly property color badge_title_text: day ? "#000000" : "#EEF3FB"
    readonly property color badge_version_text: day ? "#000000" : "#C6D6EE"
    readonly property color badge_divider: day ? "#000000" : "#04102A"
    // The title bar's buttons: faces and symbols under the pointer, and the restore symbol's
    // front square.
    readonly property color title_button_hover_face: day ? "#0C000000" : "#0CFFFFFF"
    readonly property color title_button_pressed_face: day ? "#14000000" : "#10FFFFFF"
    readonly property color title_button_icon_hover: day ? "#000000" : "#5CCC8C"
    readonly property color close_button_pressed_face: Qt.darker(lamp_red, 1.3)
    readonly property color restore_square_fill: day ? "#DCDFE2" : "#1E1F22"

    // The chip selector.
    readonly property color chip_frame_hover: day ? "#8D939A" : "#5C6066"
    readonly property color chip_gradient_top: day ? "#E6E8EB" : "#232427"
    readonly property color chip_gradient_bottom: day ? "#F4F5F7" : "#303236"
    readonly property color chip_value_text: day ? "#D98A00" : "#FFE600"

    // The sunken strips of the menu titles and of the status line, and the status line's
    // connection text.
    readonly property color strip_border: day ? "#A9AEB5" : "#151618"
    readonly property color strip_gradient_top: day ? "#C9CDD2" : "#1C1D20"
    readonly property color strip_gradient_bottom: day ? "#E1E4E7" : "#26282B"
    readonly property color strip_base_line: day ? "#FFFFFF" : "#4A4D52"
    readonly property color status_connected_text: day ? "#14C45A" : "#5CCC8C"

    // Menu titles under the pointer, and the line over a group of menu entries.
    readonly property color menu_title_hover_background: day ? "#0F000000" : "#14FFFFFF"
    readonly property color menu_title_hover_text: day ? "#000000" : "#5CCC8C"
    readonly property color menu_section_line: day ? "#B9D4C2" : "#1F5A3C"

    // Engraved grooves, a dark and a light line: between menu titles, and in the scope's strip.
    readonly property color divider_dark: day ? "#A3A8AE" : "#111214"
    readonly property color divider_light: day ? "#FFFFFF" : "#3A3D42"
    readonly property color groove_dark: day ? "#A3A8AE" : "#1F2023"
    readonly property color groove_light: day ? "#FFFFFF" : "#55595F"

    // Panel buttons. By look (pressed in, under the pointer, normal, switched off): the two
    // stops of the face and the highlight along its top edge.
    readonly property var button_gradient_top: day ? ["#C4C8CD", "#FFFFFF", "#F8F9FA", "#E6E8EB"]
                                                   : ["#2F3236", "#666A71", "#5A5E64", "#46494E"]
    readonly property var button_gradient_bottom: day ? ["#D8DBDF", "#E6E8EB", "#D5D8DC", "#E2E4E7"]
                                                      : ["#42454A", "#46494E", "#3E4146", "#393B3F"]
    readonly property var button_highlight: day ? ["#B9BDC2", "#FFFFFF", "#FFFFFF", "#F0F1F3"]
                                                : ["#26282B", "#7A7E85", "#7A7E85", "#5A5D62"]
    // The green halo of the button that matters now, and of a ticked tick box.
    readonly property color button_accent_halo: day ? "#551FBF55" : "#6639FF7A"
    readonly property color tick_glow: day ? "#441FBF55" : "#5539FF7A"

    // The history's rows, and the tag filter's rows on their list screen.
    readonly property color history_row_selected: day ? "#BFE3CC" : "#1D5A3A"
    readonly property color history_row_hover: day ? "#DCEFE2" : "#134028"
    readonly property color list_tick_border: day ? "#9CBFA9" : "#2C5A40"
    readonly property color tag_unchecked_text: day ? "#868B92" : "#4C8A66"

    // A set bit of the register's bit view.
    readonly property color bit_set_background: day ? "#BFE3CC" : "#1D5A3A"
    readonly property color bit_set_text: day ? "#000000" : "#EAFFF1"

    // eFuse map cells: a byte not read yet, and the cell being typed in.
    readonly property color efuse_cell_empty: day ? "#D5D8DC" : "#3E4146"
    readonly property color efuse_cell_focus_border: day ? "#12A150" : "#39FF7A"

    // The recessed area that the side page's and the scope's content lie on.
    readonly property color page_area_background: day ? "#D0D4D8" : "#242629"
    // Raised cards and the scope's control strip: a brushed face and a highlight along the top.
    readonly property color card_gradient_top: day ? "#F3F4F6" : "#4A4D52"
    readonly property color card_gradient_bottom: day ? "#DCDFE3" : "#36393D"
    readonly property color card_highlight: day ? "#FFFFFF" : "#6C7077"
    // The plate popups stand on, and the warning popup's title.
    readonly property color popup_panel: day ? "#D5D8DC" : "#3E4146"
    readonly property color warning_text: day ? "#F29A12" : "#FFB547"

    // Sunken screens (the log's and the lists', the scope's plots): a bevel dark at the top and
    // light at the bottom, a dark ring inside it, and the screen's glow from its centre to its
    // corners.
    readonly property color bevel_gradient_top: day ? "#9A9FA6" : "#17181A"
    readonly property color bevel_gradient_bottom: day ? "#FFFFFF" : "#6B6F76"
    readonly property color screen_ring: day ? "#7D8A82" : "#020403"
    readonly property color screen_glow_centre: day ? "#FFFFFF" : "#0B1F15"
    readonly property color screen_glow_edge: day ? "#EEF3EF" : "#040A07"

    // The log's rows: texts, the row under the pointer and the selection band. The core prefix
    // takes its colour by the row's channel, as the board tags its cores.
    readonly property color log_text: day ? "#000000" : "#5CCC8C"
    readonly property color log_time_text: day ? "#008000" : "#3FBF78"
    readonly property color log_row_hover: day ? "#E3F1E7" : "#0F2A1C"
    readonly property color log_selection_band: day ? "#A9D8BA" : "#1D5A3A"
    readonly property var log_prefix_colours: day ? ["#808080", "#800080", "#008080", "#000000", "#808000"]
                                                  : ["#4C8A66", "#C3A6FF", "#6FF3FF", "#5CCC8C", "#D4C24A"]
    readonly property color log_selected_prefix: day ? "#808080" : "#9FDCB8"
    // The tip that shows a whole log row.
    readonly property color log_tip_border: day ? "#868B92" : "#4C8A66"
    readonly property color log_tip_text: day ? "#000000" : "#5CCC8C"
    readonly property color log_tip_background: day ? "#FBFDFB" : "#06120B"
    // The slim scroll bars' track, which lets the screen beneath show through.
    readonly property color thin_bar_track: day ? "#E0E4E8EB" : "#E0050A07"
    readonly property color thin_bar_track_border: day ? "#B8BEC4" : "#12261A"

    // The scope: the series' colour, its card, and its plot's grid and sample dots.
    readonly property color scope_series_colour: day ? "#D98A00" : "#FFE600"
    readonly property color series_card_gradient_top: day ? "#EEF0F2" : "#43464B"
    readonly property color series_card_gradient_bottom: day ? "#DADDE1" : "#34373B"
    readonly property color series_badge_text: day ? "#FFFFFF" : "#1C1D20"
    readonly property color series_average_text: day ? "#12A150" : "#5CCC8C"
    readonly property color plot_major_grid: day ? "#D3E3D8" : "#1F5A3C"
    readonly property color plot_centre_line: day ? "#9FC2AB" : "#2C7A52"
    readonly property color plot_minor_grid: day ? "#9FC2AB" : "#2C7A52"
    readonly property color plot_dot: day ? "#26332B" : "#FFFFFF"

    // Not a pair: the highlight spot of an indicator lamp, lit and unlit.
    readonly property color led_highlight_lit: "#B0FFFFFF"
    readonly property color led_highlight_unlit: "#22FFFFFF"

    // Not pairs: the night badge's plate edge, rivets and top highlight, and the outer lines of
    // its divider, which only the night look draws.
    readonly property color badge_border: "#0B2247"
    readonly property color badge_rivet: "#9FB8DC"
    readonly property color badge_highlight: "#38FFFFFF"
    readonly property color badge_divider_shade: "#0F3266"
    readonly property color badge_divider_light: "#70FFFFFF"
    // Not pairs: the close button's white cross on red under the pointer.
    readonly property color close_button_icon_hover: "#FFFFFF"
    readonly property color close_button_hover_face: "#C42B2B"
    // Not a pair: the soft shadow under a popup or a tip, and under any shadow given no colour.
    readonly property color plain_shadow: "#40000000"
    // Not pairs: the blue handle of the slim scroll bars, its glow, border and the two stops
    // of its face, at rest, under the pointer and pressed.
    readonly property color thin_bar_glow: "#661B5198"
    readonly property color thin_bar_glow_hot: "#AA3A75C4"
    readonly property color thin_bar_border: "#3A75C4"
    readonly property color thin_bar_border_hot: "#5B8FD6"
    readonly property color thin_bar_border_pressed: "#8FB6EA"
    readonly property color thin_bar_gradient_top: "#3A75C4"
    readonly property color thin_bar_gradient_top_hot: "#4D86D4"
    readonly property color thin_bar_gradient_top_pressed: "#6A9EE6"
    readonly property color thin_bar_gradient_bottom: "#1B5198"
    readonly property color thin_bar_gradient_bottom_pressed: "#3A75C4"

    // The panels' faint sheen, the same in both themes (stops at 0, .18, .34, .52, .70, .86, 1).
    readonly property var sheen_stops: [
        { colour: "#00FFFFFF", position: 0.0 }, { colour: "#0AFFFFFF", position: 0.18 },
        { colour: "#00FFFFFF", position: 0.34 }, { colour: "#07FFFFFF", position: 0.52 },
        { colour: "#00FFFFFF", position: 0.70 }, { colour: "#0BFFFFFF", position: 0.86 },
        { colour: "#00FFFFFF", position: 1.0 }
    ]

    // The scheme of what the window takes from Qt rather than drawing itself (ColourScheme):
    // Qt's own dialogs derive every colour from a window and a button colour and take the
    // window's selection, but for the selected row of a file dialog's list, which is given; the
    // standard scroll bars follow the scheme's flag. The window hands the scheme its flag,
    // whatever scheme the desktop has, so that they match the window around them; the pairs
    // stand apart, as the flag may change before `day` follows it. A button's face stands
    // apart from the plate it is on, and a selected row from its list (by day at 3.3 : 1).
    function apply_scheme(dark: bool) {
        ColourScheme.set_scheme(dark, dark ? scheme_window_night : scheme_window_day,
                                dark ? scheme_button_night : scheme_button_day,
                                dark ? selection_background_night : selection_background_day,
                                dark ? selection_text_night : selection_text_day,
                                dark ? scheme_list_selection_night : scheme_list_selection_day)
    }
    readonly property color scheme_window_day: "#F0F0F0"
    readonly property color scheme_window_night: "#2B2D30"
    readonly property color scheme_button_day: "#D4D7DB"
    readonly property color scheme_button_night: "#3E4146"
    readonly property color scheme_list_selection_day: "#3C9460"
    readonly property color scheme_list_selection_night: "#546363"
    readonly property color selection_text_day: "#000000"
    readonly property color selection_text_night: "#EAFFF1"
    readonly property color selection_background_day: "#9FD3B2"
    readonly property color selection_background_night: "#1F6B44"
    readonly property bool scroll_dark: ColourScheme.dark
    readonly property color scroll_track_hover: scroll_dark ? "#2C2C2C" : "#F0F0F0"
    readonly property color scroll_thumb: scroll_dark ? "#14FFFFFF" : "#73000000"
    readonly property color scroll_thumb_pressed: scroll_dark ? "#C9FFFFFF" : "#99000000"
}
