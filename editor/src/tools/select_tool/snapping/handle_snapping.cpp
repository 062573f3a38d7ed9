#include "tools/select_tool/snapping/handle_snapping.hpp"

#include "editor/editor.hpp"
#include "tools/select_tool/snapping/snap_targets.hpp"

#include <cmath>
#include <limits>

namespace penvas {

namespace {

Vec2 vec(PagePoint p) { return {p.x, p.y}; }
PagePoint page(Vec2 v) { return {v.x, v.y}; }

Vec2 nearest_on_segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const double len2 = dot(ab, ab);
  if (len2 == 0) return a;
  const double t = std::clamp(dot(p - a, ab) / len2, 0.0, 1.0);
  return a + ab * t;
}

// The nearest candidate so far within the threshold.
struct Nearest {
  Vec2 target;
  double best;
  std::optional<Vec2> found;
  void offer(Vec2 p) {
    const double d = distance(p, target);
    if (d <= best) {
      best = d;
      found = p;
    }
  }
};

}  // namespace

std::optional<Vec2> snap_handle(Editor& editor, const ShapeRecord& shape, const ShapeHandle& handle) {
  const Mat to_page = editor.get_shape_page_transform(shape.id);
  const Vec2 at = vec(to_page.apply(page(handle.point)));
  const double threshold = snap_threshold(editor);
  const ShapeUtil& util = editor.shape_utils().of(shape.type());
  const HandleSnapGeometry own = util.get_own_handle_snap_geometry(editor, shape, handle.id);
  const auto others = snappable_shapes(editor, editor.get_selected_shape_ids());

  Nearest points{at, threshold, std::nullopt};
  for (const Vec2 p : own.points) points.offer(vec(to_page.apply(page(p))));
  for (const ShapeRecord* other : others) {
    const Mat m = editor.get_shape_page_transform(other->id);
    for (const Vec2 p : editor.shape_utils().of(other->type()).get_handle_snap_points(editor, *other)) {
      points.offer(vec(m.apply(page(p))));
    }
  }
  std::optional<Vec2> winner = points.found;
  if (!winner) {
    Nearest outline{at, threshold, std::nullopt};
    for (const auto& run : own.outlines) {
      for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        outline.offer(nearest_on_segment(at, vec(to_page.apply(page(run[i]))), vec(to_page.apply(page(run[i + 1])))));
      }
    }
    for (const ShapeRecord* other : others) {
      const Mat m = editor.get_shape_page_transform(other->id);
      const Vec2 local = vec(m.inverted().apply(page(at)));
      outline.offer(vec(m.apply(page(editor.get_shape_geometry(*other)->nearest_point(local)))));
    }
    winner = outline.found;
  }
  if (!winner) {
    editor.clear_snap_indicators();
    return std::nullopt;
  }
  SnapIndicators indicators;
  indicators.points.push_back({"handle", {page(*winner)}});
  editor.set_snap_indicators(std::move(indicators));
  return vec(to_page.inverted().apply(page(*winner)));
}

}  // namespace penvas
