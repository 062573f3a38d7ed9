/*
 * Snaps a dragged shape handle in page space. The dragged shape's own vertices and the segments
 * between them are gathered in shape space, minus those that move with the handle; every other
 * snappable shape offers its handle snap points and its outline. A first pass keeps the nearest
 * point within the zoom-scaled threshold. Only if none is in reach does a second pass try the
 * nearest outline points. The winner is shown as one point indicator and mapped back into the
 * shape's space.
 */
#include "tools/select_tool/snapping/handle_snapping.hpp"

#include "editor/editor.hpp"
#include "tools/select_tool/snapping/snap_targets.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <limits>

namespace penvas {

namespace {

Vec2 vec(PagePoint p) { return {p.x, p.y}; }
PagePoint page(Vec2 v) { return {v.x, v.y}; }

// Projects p onto the line through a and b, and clamps t to [0, 1] so that the answer stays on the
// segment. A zero-length segment answers a. Example: a=(0,0), b=(10,0), p=(15,3) gives t=1.5,
// clamped to 1, so the answer is (10,0).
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
    // best starts at the threshold, so a candidate exactly at the threshold still counts. With
    // `<=`, a later candidate at the same distance replaces an earlier one.
    if (d <= best) {
      best = d;
      found = p;
    }
  }
};

// What the handle may snap to on its own shape, in the shape's space.
struct OwnSnapGeometry {
  std::vector<Vec2> points;
  std::vector<std::pair<Vec2, Vec2>> segments;
};

// Keeps only snappable vertex handles, in index order. The dragged handle either is one of them or
// sits between two of them, as a midpoint handle does.
OwnSnapGeometry own_snap_geometry(Editor& editor, const ShapeRecord& shape, const ShapeHandle& dragged) {
  std::vector<ShapeHandle> vertices;
  for (ShapeHandle& handle : editor.shape_utils().of(shape.type()).get_handles(editor, shape)) {
    if (handle.kind == ShapeHandle::Kind::vertex && handle.can_snap) vertices.push_back(std::move(handle));
  }
  std::sort(vertices.begin(), vertices.end(), [](const ShapeHandle& a, const ShapeHandle& b) { return a.index < b.index; });
  // Where the dragged handle sits among them: on a vertex, or between two
  // (a handle that will become a vertex when dragged).
  std::size_t below = 0;
  while (below < vertices.size() && vertices[below].index < dragged.index) ++below;
  const bool on_vertex = below < vertices.size() && vertices[below].id == dragged.id;
  const auto moves_with = [&](std::size_t i) {
    // i + 1 >= below stands for i >= below - 1 without wrapping when below is 0. On a vertex this
    // leaves out the vertex and both its neighbours. Example: vertex indices 0,2,4,6 with index 4
    // dragged gives below=2, so positions 1..3 are left out. Between vertices, index 3 dragged
    // gives below=2, so positions 1 and 2 are left out.
    if (on_vertex) return i + 1 >= below && i <= below + 1;
    return i + 1 == below || i == below;
  };
  OwnSnapGeometry out;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (!moves_with(i)) out.points.push_back(vertices[i].point);
  }
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
    // On a vertex, the two segments meeting at it are dropped. Between vertices, the one segment
    // the handle splits is dropped.
    const bool touches = on_vertex ? (i == below || i + 1 == below) : i + 1 == below;
    if (!touches) out.segments.emplace_back(vertices[i].point, vertices[i + 1].point);
  }
  return out;
}

}  // namespace

std::optional<Vec2> snap_handle(Editor& editor, const ShapeRecord& shape, const ShapeHandle& handle) {
  // Candidates are compared in page space, so the handle and every shape's geometry are brought
  // there first.
  const Affine to_page = editor.get_shape_page_transform(shape.id);
  const Vec2 at = vec(to_page.apply(page(handle.point)));
  const double threshold = snap_threshold(editor);
  const OwnSnapGeometry own = own_snap_geometry(editor, shape, handle);
  const auto others = snappable_shapes(editor, editor.get_selected_shape_ids());

  // The threshold is the starting best, so only candidates within reach can win.
  Nearest points{at, threshold, std::nullopt};
  for (const Vec2 p : own.points) points.offer(vec(to_page.apply(page(p))));
  for (const ShapeRecord* other : others) {
    const Affine m = editor.get_shape_page_transform(other->id);
    // Other shapes give their snap points in their own space; m takes them to page space.
    for (const Vec2 p : editor.shape_utils().of(other->type()).get_handle_snap_points(editor, *other)) {
      points.offer(vec(m.apply(page(p))));
    }
  }
  std::optional<Vec2> winner = points.found;
  // Outlines are tried only when no snap point is in reach, so a point always wins over an
  // outline.
  if (!winner) {
    Nearest outline{at, threshold, std::nullopt};
    for (const auto& [a, b] : own.segments) {
      outline.offer(nearest_on_segment(at, vec(to_page.apply(page(a))), vec(to_page.apply(page(b)))));
    }
    for (const ShapeRecord* other : others) {
      const Affine m = editor.get_shape_page_transform(other->id);
      // The handle is taken into the other shape's local space, because nearest_point works on
      // local geometry. The answer is mapped back before its distance is measured.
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
  // The caller gets the point in the dragged shape's own space, through the inverse page
  // transform.
  return vec(to_page.inverted().apply(page(*winner)));
}

}  // namespace penvas
