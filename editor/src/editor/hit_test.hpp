#pragma once

// Options of the editor's hit test (Editor::get_shape_at_point).

#include "store/records.hpp"

#include <functional>

namespace penvas {

// How far from a shape's outline, in screen pixels, the pointer still hits it.
inline constexpr double kHitTestMargin = 8;

struct HitTestOptions {
  // Page units inside and outside the outline that still count.
  double margin_inside = 0;
  double margin_outside = 0;
  bool hit_inside = false;
  bool hit_labels = false;
  bool hit_locked = false;
  bool hit_frame_inside = false;
  std::function<bool(const ShapeRecord&)> filter;

  [[nodiscard]] static HitTestOptions with_margin(double margin) {
    HitTestOptions options;
    options.margin_inside = margin;
    options.margin_outside = margin;
    return options;
  }
};

}  // namespace penvas
