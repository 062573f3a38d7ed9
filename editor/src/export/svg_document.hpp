#pragma once

// Assembling the exported SVG text from the root, the definitions and the
// shapes' fragments, each wrapped with its placement, opacity and clip.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/affine.hpp"
#include "export/clip_mask.hpp"
#include "export/svg_root.hpp"

namespace penvas {

// One fragment a shape drew (foreground or background layer).
struct ShapeFragment {
  std::string shape_id;
  int index = 0;               // the shape's foreground or background index
  std::string markup;          // in the shape's own space
  Affine page_transform;
  double shape_scale = 1;      // the shape's `scale` prop
  double opacity = 1;          // effective
  std::optional<Polygon> mask; // page space; empty = clipped away
};

// A fragment's clip-path id: the export's prefix ("export_3_"), "clip_" and
// the shape id made safe for a fragment reference (":" becomes "_").
[[nodiscard]] std::string clip_path_id(std::string_view export_prefix, std::string_view shape_id);

// The whole document: root, `defs` (every masked shape's clip path once, then
// `extra_defs` as given: registered definitions and font-face styles), then
// the fragments sorted by index, lowest first (stable for equal indices).
[[nodiscard]] std::string svg_document(const SvgRoot& root, std::string_view export_prefix,
                                       std::vector<ShapeFragment> fragments,
                                       std::string_view extra_defs);

}  // namespace penvas
