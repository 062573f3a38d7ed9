/*
 * Unions the page bounds of every shape on the current page into one box, skipping shapes with no
 * bounds. For example, (0, 0, 10, 10) and (5, -5, 10, 10) give min (0, -5) and max (15, 10), so
 * the result is (0, -5, 15, 15).
 */
#include "editor/page_content_bounds.hpp"

#include "editor/editor.hpp"

#include <algorithm>

namespace penvas {

std::optional<PageBox> current_page_content_bounds(Editor& editor) {
  std::optional<PageBox> out;
  for (const ShapeRecord* shape : editor.get_current_page_shapes()) {
    const auto b = editor.get_shape_page_bounds(shape->id);
    if (!b) continue;
    if (!out) {
      out = PageBox{b->x, b->y, b->w, b->h};
      continue;
    }
    const double min_x = std::min(out->x, b->x);
    const double min_y = std::min(out->y, b->y);
    const double max_x = std::max(out->max_x(), b->x + b->w);
    const double max_y = std::max(out->max_y(), b->y + b->h);
    out = PageBox{min_x, min_y, max_x - min_x, max_y - min_y};
  }
  return out;
}

}  // namespace penvas
