#pragma once

// The root element of an exported SVG document: its size, view box, colour
// mode and the background it paints behind the shapes.

#include <optional>
#include <string>
#include <string_view>

#include "camera/page_box.hpp"
#include "styles/palette.hpp"
#include "styles/theme.hpp"

namespace penvas {

// `darkMode` when given, else the mode the editor shows.
[[nodiscard]] constexpr ColorMode export_color_mode(std::optional<bool> dark_mode,
                                                    ColorMode editor_mode) noexcept {
  return dark_mode ? (*dark_mode ? ColorMode::dark : ColorMode::light) : editor_mode;
}

struct ExportBackgroundRequest {
  bool background = false;  // resolved: the option, else the editor's flag
  bool single_frame = false;
  // The frame's colour name, given only when frames show their colours; a
  // single-frame export then takes that colour's frame fill.
  std::optional<std::string_view> frame_color;
};

// "transparent" without background. Otherwise the palette's canvas
// background, except that a single frame exported alone is backed by its own
// fill when frames show colours, else by the palette's `solid` near-white or
// near-black. Views the palette or `frame_color`.
[[nodiscard]] std::string_view export_background_color(const Palette& palette,
                                                       const ExportBackgroundRequest& request);

struct SvgRoot {
  double width = 0;   // output units
  double height = 0;
  PageBox view_box;   // page space
  std::optional<std::string> preserve_aspect_ratio;
  ColorMode color_mode = ColorMode::light;
  std::string background_color;
};

// The opening tag `<svg …>` with the SVG namespace, width, height, viewBox,
// preserveAspectRatio (escaped, when given), direction ltr, round line caps and
// joins, data-color-mode and the background colour as an inline style.
[[nodiscard]] std::string svg_root_open_tag(const SvgRoot& root);

// Text made safe inside a double-quoted XML attribute.
void append_attribute_escaped(std::string& out, std::string_view text);

}  // namespace penvas
