/*
 * Works on page boxes: the union of shapes' bounds that skips shapes without bounds, an overlap
 * test that includes edges, and a box's centre.
 */
#include "editor/content/content_bounds.hpp"

#include "editor/editor.hpp"

#include <algorithm>

namespace penvas {

namespace {

std::optional<Box> union_of(const std::optional<Box>& a, const std::optional<Box>& b) {
  if (!a) return b;
  if (!b) return a;
  const double x = std::min(a->x, b->x);
  const double y = std::min(a->y, b->y);
  // Takes the smaller near edge and the larger far edge on each axis. For example, {0,0,2,2} and
  // {1,1,3,1} give {0,0,4,2}.
  return Box{x, y, std::max(a->x + a->w, b->x + b->w) - x, std::max(a->y + a->h, b->y + b->h) - y};
}

}  // namespace

bool overlaps(const Box& a, const Box& b) {
  // Uses <= throughout, so boxes that share only an edge or a corner still overlap.
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

std::optional<Box> page_bounds_of(Editor& editor, const std::vector<std::string>& ids) {
  std::optional<Box> out;
  for (const auto& id : ids) out = union_of(out, editor.get_shape_page_bounds(id));
  return out;
}

PagePoint centre_of(const Box& box) { return {box.x + box.w / 2, box.y + box.h / 2}; }

}  // namespace penvas
