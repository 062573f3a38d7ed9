/*
 * Produces the opening svg tag of an export and chooses its background colour.
 * export_background_color picks, in order of precedence, transparent, the palette's background, a
 * frame colour's fill variant, or the palette's solid colour. svg_root_open_tag writes the size,
 * viewBox, the optional aspect rule, drawing defaults, colour mode and background.
 */
#include "export/svg_root.hpp"

#include "geometry/path_text.hpp"
#include "styles/color_lookup.hpp"

namespace penvas {

std::string_view export_background_color(const Palette& palette,
                                         const ExportBackgroundRequest& request) {
  if (!request.background) return transparent;
  if (!request.single_frame) return palette.background;
  if (request.frame_color) {
    return lookup_color(palette, *request.frame_color, ColorVariant::frame_fill);
  }
  return palette.solid;
}

// Escapes the characters that would end a double-quoted attribute value or break the markup around
// it; every attribute written here is double-quoted.
void append_attribute_escaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

std::string svg_root_open_tag(const SvgRoot& root) {
  std::string tag = R"(<svg xmlns="http://www.w3.org/2000/svg" width=")";
  append_path_number(tag, root.width);
  tag += R"(" height=")";
  append_path_number(tag, root.height);
  tag += R"(" viewBox=")";
  append_path_number(tag, root.view_box.x);
  tag += ' ';
  append_path_number(tag, root.view_box.y);
  tag += ' ';
  append_path_number(tag, root.view_box.w);
  tag += ' ';
  append_path_number(tag, root.view_box.h);
  tag += '"';
  // The aspect rule is written only when one is given, and it is escaped because it comes from the
  // export options.
  if (root.preserve_aspect_ratio) {
    tag += R"( preserveAspectRatio=")";
    append_attribute_escaped(tag, *root.preserve_aspect_ratio);
    tag += '"';
  }
  tag += R"( direction="ltr" stroke-linecap="round" stroke-linejoin="round" data-color-mode=")";
  tag += to_string(root.color_mode);
  tag += R"(" style="background-color: )";
  append_attribute_escaped(tag, root.background_color);
  tag += R"(">)";
  return tag;
}

}  // namespace penvas
