/*
 * Defines the light and dark palettes as constant tables with static storage. A style::Color picks
 * a row, and each row's entries fill ColorVariants' fields in declaration order. find turns a
 * colour name into that row, and the two accessors hand out references to the shared tables. Every
 * string_view points at a literal, so callers may keep references and pointers for the life of the
 * program.
 */
#include "styles/palette.hpp"

namespace penvas {
namespace {

// Column order follows ColorVariants; row order follows style::Color.
constexpr Palette light{
    .text = "#000000",
    .background = "#f9fafb",
    .negative_space = "#f9fafb",
    .solid = "#fcfffe",
    .cursor = "black",
    .note_border = "rgb(144, 144, 144)",
    .snap = "hsl(0, 76%, 60%)",
    .selection_stroke = "hsl(214, 84%, 56%)",
    .selection_fill = "hsla(210, 100%, 56%, 0.24)",
    .brush_fill = "hsla(0, 0%, 56%, 0.102)",
    .brush_stroke = "hsla(0, 0%, 56%, 0.251)",
    .selected_contrast = "#ffffff",
    .laser = "hsl(0, 100%, 50%)",
    .colors = {{
        // black
        {"#1d1d1d", "#1d1d1d", "#363636", "#e8e8e8", "#494949", "#fddd00", "color(display-p3 0.972 0.8205 0.05)", "#717171", "#ffffff", "#717171", "#ffffff", "#000000", "#FCE19C", "#000000"},
        // grey
        {"#9fa8b2", "#9fa8b2", "#bbc1c9", "#eceef0", "#bcc3c9", "#cbe7f1", "color(display-p3 0.8163 0.9023 0.9416)", "#aaaaab", "#fcfcfd", "#aaaaab", "#fbfcfc", "#000000", "#C0CAD3", "#000000"},
        // light-violet
        {"#e085f4", "#e085f4", "#e9abf7", "#f5eafa", "#e9acf8", "#ff88ff", "color(display-p3 0.9676 0.5652 0.9999)", "#e59bf5", "#fefbff", "#e59bf5", "#fefaff", "#000000", "#DFB0F9", "#000000"},
        // violet
        {"#ae3ec9", "#ae3ec9", "#be68d4", "#ecdcf2", "#bd63d3", "#c77cff", "color(display-p3 0.7469 0.5089 0.9995)", "#bc62d3", "#fdf9fd", "#bc62d3", "#fcf7fd", "#000000", "#DB91FD", "#000000"},
        // blue
        {"#4465e9", "#4465e9", "#6580ec", "#dce1f8", "#6681ee", "#10acff", "color(display-p3 0.308 0.6632 0.9996)", "#6681ec", "#f9fafe", "#6681ec", "#f9fafe", "#000000", "#8AA3FF", "#000000"},
        // light-blue
        {"#4ba1f1", "#4ba1f1", "#7abaf5", "#ddedfa", "#6fbbf8", "#00f4ff", "color(display-p3 0.1512 0.9414 0.9996)", "#6cb2f3", "#fafcff", "#6cb2f3", "#f8fbfe", "#000000", "#9BC4FD", "#000000"},
        // yellow
        {"#f1ac4b", "#f1ac4b", "#f5c27a", "#f9f0e6", "#fecb92", "#fddd00", "color(display-p3 0.972 0.8705 0.05)", "#f3bb6c", "#fffdfa", "#f3bb6c", "#fefcf8", "#000000", "#FED49A", "#000000"},
        // orange
        {"#e16919", "#e16919", "#ea8643", "#f8e2d4", "#f78438", "#ffa500", "color(display-p3 0.9988 0.6905 0.266)", "#e68544", "#fef9f6", "#e68544", "#fef9f6", "#000000", "#FAA475", "#000000"},
        // green
        {"#099268", "#099268", "#0bad7c", "#d3e9e3", "#39a785", "#00ffc8", "color(display-p3 0.2536 0.984 0.7981)", "#37a684", "#f8fcfa", "#37a684", "#f8fcfa", "#000000", "#6FC896", "#000000"},
        // light-green
        {"#4cb05e", "#4cb05e", "#7ec88c", "#dbf0e0", "#65cb78", "#65f641", "color(display-p3 0.563 0.9495 0.3857)", "#6dbe7c", "#fafdfa", "#6dbe7c", "#f8fcf9", "#000000", "#98D08A", "#000000"},
        // light-red
        {"#f87777", "#f87777", "#f99a9a", "#f4dadb", "#fe9e9e", "#ff7fa3", "color(display-p3 0.9988 0.5301 0.6397)", "#f89090", "#fffbfb", "#f89090", "#fffafa", "#000000", "#F7A5A1", "#000000"},
        // red
        {"#e03131", "#e03131", "#e75f5f", "#f4dadb", "#e55959", "#ff636e", "color(display-p3 0.9992 0.4376 0.45)", "#e55757", "#fef9f9", "#e55757", "#fef7f7", "#000000", "#FC8282", "#000000"},
        // white
        {"#FFFFFF", "#FFFFFF", "#ffffff", "#f5f5f5", "#f9f9f9", "#ffffff", "color(display-p3 1 1 1)", "#7d7d7d", "#ffffff", "#7d7d7d", "#ffffff", "#000000", "#FFFFFF", "#000000"},
    }},
};

// Built with the same layout as the light palette. Each row is a ColorVariants written
// positionally, so its 14 strings map onto solid, fill and the following fields in the struct's
// order, and its 13 rows follow style::Color. variants indexes by the enum's integer value, so
// reordering either enum or struct without also reordering this table and the light one would
// silently pick wrong colours.
constexpr Palette dark{
    .text = "hsl(210, 17%, 98%)",
    .background = "hsl(240, 5%, 6.5%)",
    .negative_space = "hsl(240, 5%, 6.5%)",
    .solid = "#010403",
    .cursor = "white",
    .note_border = "rgb(20, 20, 20)",
    .snap = "hsl(0, 76%, 60%)",
    .selection_stroke = "hsl(214, 84%, 56%)",
    .selection_fill = "hsla(209, 100%, 57%, 0.2)",
    .brush_fill = "hsla(0, 0%, 56%, 0.102)",
    .brush_stroke = "hsla(0, 0%, 56%, 0.251)",
    .selected_contrast = "#ffffff",
    .laser = "hsl(0, 100%, 50%)",
    .colors = {{
        // black
        {"#f2f2f2", "#f2f2f2", "#ffffff", "#2c3036", "#989898", "#d2b700", "color(display-p3 0.8078 0.6225 0.0312)", "#5c5c5c", "#0c0c0c", "#5c5c5c", "#252525", "#f2f2f2", "#2c2c2c", "#f2f2f2"},
        // grey
        {"#9398b0", "#9398b0", "#8388a5", "#33373c", "#7c8187", "#9cb4cb", "color(display-p3 0.6299 0.7012 0.7856)", "#42474D", "#151719", "#42474D", "#23262A", "#f2f2f2", "#56595F", "#f2f2f2"},
        // light-violet
        {"#e599f7", "#e599f7", "#dc71f4", "#383442", "#9770a9", "#c400c7", "color(display-p3 0.7024 0.0403 0.753)", "#6c367a", "#1C151E", "#6c367a", "#2D2230", "#f2f2f2", "#762F8E", "#f2f2f2"},
        // violet
        {"#ae3ec9", "#ae3ec9", "#8f2fa7", "#342938", "#763a8b", "#9e00ee", "color(display-p3 0.5651 0.0079 0.8986)", "#6d1583", "#1b0f21", "#6d1583", "#27152e", "#f2f2f2", "#5f1c70", "#f2f2f2"},
        // blue
        {"#4f72fc", "#4f72fc", "#3c5cdd", "#262d40", "#3a4b9e", "#0079d2", "color(display-p3 0.0032 0.4655 0.7991)", "#384994", "#11141f", "#384994", "#1C2036", "#f2f2f2", "#2A3F98", "#f2f2f2"},
        // light-blue
        {"#4dabf7", "#4dabf7", "#2793ec", "#2a3642", "#4d7aa9", "#00bdc8", "color(display-p3 0.0023 0.7259 0.7735)", "#075797", "#0B1823", "#075797", "#142839", "#f2f2f2", "#1F5495", "#f2f2f2"},
        // yellow
        {"#ffc034", "#ffc034", "#ffae00", "#3b352b", "#fecb92", "#d2b700", "color(display-p3 0.8078 0.7225 0.0312)", "#684e12", "#1e1911", "#684e12", "#2a2113", "#f2f2f2", "#8a5e1c", "#f2f2f2"},
        // orange
        {"#f76707", "#f76707", "#f54900", "#3b2e27", "#9f552d", "#d07a00", "color(display-p3 0.7699 0.4937 0.0085)", "#773a0e", "#1c1512", "#773a0e", "#2f1d13", "#f2f2f2", "#7c3905", "#f2f2f2"},
        // green
        {"#099268", "#099268", "#087856", "#253231", "#366a53", "#009774", "color(display-p3 0.0085 0.582 0.4604)", "#10513C", "#0E1614", "#10513C", "#14241f", "#f2f2f2", "#014429", "#f2f2f2"},
        // light-green
        {"#40c057", "#40c057", "#37a44b", "#2a3830", "#4e874e", "#00a000", "color(display-p3 0.2711 0.6172 0.0195)", "#1C5427", "#0F1911", "#1C5427", "#18251A", "#f2f2f2", "#21581D", "#f2f2f2"},
        // light-red
        {"#ff8787", "#ff8787", "#ff6666", "#3c2b2b", "#a56767", "#db005b", "color(display-p3 0.7849 0.0585 0.3589)", "#6f3232", "#181212", "#6f3232", "#341818", "#f2f2f2", "#7a3333", "#f2f2f2"},
        // red
        {"#e03131", "#e03131", "#c31d1d", "#382726", "#8f3734", "#de002c", "color(display-p3 0.7978 0.0509 0.2035)", "#701e1e", "#1b1313", "#701e1e", "#301616", "#f2f2f2", "#7e201f", "#f2f2f2"},
        // white
        {"#f3f3f3", "#f3f3f3", "#f3f3f3", "#f5f5f5", "#f9f9f9", "#ffffff", "color(display-p3 1 1 1)", "#ffffff", "#ffffff", "#ffffff", "#ffffff", "#000000", "#eaeaea", "#1d1d1d"},
    }},
};

}  // namespace

// Only the exact EnumNames spelling matches, such as "light-violet"; "light_violet" or "Red" give
// nullptr. For example, "orange" parses to Color::orange, the eighth enumerator, which selects
// colors[7].
const ColorVariants* Palette::find(std::string_view name) const noexcept {
  const auto color = style::parse<style::Color>(name);
  return color ? &variants(*color) : nullptr;
}

// Each call returns a reference to the same table, so callers can compare palettes by address.
const Palette& light_palette() noexcept { return light; }
const Palette& dark_palette() noexcept { return dark; }

}  // namespace penvas
