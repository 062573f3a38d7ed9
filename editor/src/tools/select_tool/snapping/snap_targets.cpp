/*
 * Reads from the editor what the select tool's snapping needs: whether the snap key and the
 * pointer speed allow it, how far counts in page units, and which shapes to snap to.
 * snappable_shapes picks the selection's shared parent, else the page. It walks that parent's
 * children, entering group-like shapes and skipping selected ids. It keeps shapes whose util
 * allows snapping and whose indexed page bounds touch the viewport, then adds the parent if it is
 * frame-like. snap_targets pairs each kept shape with its bounds and page-space snap points.
 */
#include "tools/select_tool/snapping/snap_targets.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "editor/spatial_index.hpp"
#include "input/input_state.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

bool overlaps(const Box& a, const PageBox& b) {
  // The comparisons are inclusive, so a shape that only touches the viewport edge still counts as
  // in view.
  return a.x <= b.max_x() && b.x <= a.x + a.w && a.y <= b.max_y() && b.y <= a.y + a.h;
}

}  // namespace

bool is_snap_key_on(Editor& editor) {
  // Acts as an exclusive or: holding the accelerator with snap mode off turns snapping on; holding
  // it with snap mode on turns snapping off.
  return editor.inputs().accel_key() != editor.user_preferences().effective().is_snap_mode;
}

bool is_pointer_slow_for_snapping(const Editor& editor) {
  const ScreenVector v = editor.inputs().pointer_velocity;
  return std::hypot(v.x, v.y) <= kMaxSnappingSpeed;
}

// Turns the screen-pixel threshold into page units. Example: 8 px at zoom 2 is 4 page units.
double snap_threshold(Editor& editor) { return kSnapThresholdPx / editor.camera().zoom_level(); }

std::vector<PagePoint> shape_snap_points(Editor& editor, const ShapeRecord& shape) {
  const Affine m = editor.get_shape_page_transform(shape.id);
  std::vector<PagePoint> points;
  for (const Vec2 p : editor.shape_utils().of(shape.type()).get_bounds_snap_points(editor, shape)) {
    points.push_back(m.apply(PagePoint{p.x, p.y}));
  }
  return points;
}

std::vector<const ShapeRecord*> snappable_shapes(Editor& editor, const std::vector<std::string>& selected) {
  std::vector<const ShapeRecord*> out;
  if (selected.empty()) return out;
  // The page is the fallback, used when the first selected shape is missing or the selection spans
  // several parents.
  std::string parent_id = editor.get_current_page_id();
  if (const ShapeRecord* first = editor.get_shape(selected.front()); first != nullptr) {
    const bool shared = std::all_of(selected.begin(), selected.end(), [&](const std::string& id) {
      const ShapeRecord* s = editor.get_shape(id);
      return s != nullptr && s->parentId == first->parentId;
    });
    if (shared) parent_id = first->parentId;
  }
  const PageBox view = editor.camera().viewport_page_bounds();
  SpatialIndex& index = editor.hit_testing().spatial_index();
  const auto add = [&](const ShapeRecord& shape) {
    if (!editor.shape_utils().of(shape.type()).can_snap(shape)) return;
    const auto bounds = index.page_bounds(shape.id);
    if (!bounds || !overlaps(*bounds, view)) return;
    out.push_back(&shape);
  };
  const auto visit = [&](const std::string& container, const auto& self) -> void {
    for (const auto& id : editor.get_sorted_child_ids_for_parent(container)) {
      // A skipped selected id also skips everything under it, so a selected group's children are
      // not targets.
      if (std::find(selected.begin(), selected.end(), id) != selected.end()) continue;
      const ShapeRecord* shape = editor.get_shape(id);
      if (shape == nullptr) continue;
      // A group-like shape is never a target itself; only its non-group descendants are.
      if (editor.shape_utils().of(shape->type()).is_group_like(*shape)) {
        self(id, self);
      } else {
        add(*shape);
      }
    }
  };
  visit(parent_id, visit);
  // Adding the frame-like parent lets the selection snap to the frame that holds it.
  if (const ShapeRecord* parent = editor.get_shape(parent_id); parent != nullptr && editor.shape_utils().of(parent->type()).is_frame_like(*parent)) {
    add(*parent);
  }
  return out;
}

std::vector<SnapTarget> snap_targets(Editor& editor, const std::vector<std::string>& selected) {
  std::vector<SnapTarget> out;
  SpatialIndex& index = editor.hit_testing().spatial_index();
  for (const ShapeRecord* shape : snappable_shapes(editor, selected)) {
    // The bounds are dereferenced without a check; snappable_shapes kept only shapes for which the
    // same index returned bounds.
    out.push_back({*index.page_bounds(shape->id), shape_snap_points(editor, *shape)});
  }
  return out;
}

}  // namespace penvas
