/*
 * Names, classifies and hit-tests the selection box's handles. `selection_controls` decides which
 * resize and rotate handles show, and where the lone shape's own handles appear. It goes by the
 * dispatcher's state, the selection, locks, pointer kind and box size. `selection_handle_at` tests
 * a page point against those handles in the box's own frame, using grab areas from `targets_for`.
 * The name functions map handles to and from strings, and rotate handles map to their nearest
 * corner whenever a resize handle is needed.
 */
#include "tools/select_tool/handles.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "input/dispatcher.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace penvas {

namespace {

// Both directions search this table linearly. An unknown name gives nullopt, and `to_string` falls
// back to "top_left".
constexpr std::array<std::pair<SelectionHandle, std::string_view>, 13> kNames{{
    {SelectionHandle::top_left, "top_left"},
    {SelectionHandle::top, "top"},
    {SelectionHandle::top_right, "top_right"},
    {SelectionHandle::right, "right"},
    {SelectionHandle::bottom_right, "bottom_right"},
    {SelectionHandle::bottom, "bottom"},
    {SelectionHandle::bottom_left, "bottom_left"},
    {SelectionHandle::left, "left"},
    {SelectionHandle::top_left_rotate, "top_left_rotate"},
    {SelectionHandle::top_right_rotate, "top_right_rotate"},
    {SelectionHandle::bottom_right_rotate, "bottom_right_rotate"},
    {SelectionHandle::bottom_left_rotate, "bottom_left_rotate"},
    {SelectionHandle::mobile_rotate, "mobile_rotate"},
}};

// The handle size in screen pixels, and the grab area's base size.
constexpr double kHandleSize = 8;
// The base grab size is in screen pixels. Coarse (touch) pointers enlarge it by 1.75.
constexpr double kTargetSize = 6;
constexpr double kCoarseFactor = 1.75;

bool is_locked(Editor& editor, const ShapeRecord& shape) {
  return shape.isLocked || editor.has_locked_ancestor(shape);
}

bool is_corner(SelectionHandle h) {
  return h == SelectionHandle::top_left || h == SelectionHandle::top_right || h == SelectionHandle::bottom_right ||
         h == SelectionHandle::bottom_left;
}

// The grab areas' sizes in page units for a box of this size.
struct Targets {
  double x = 0;       // half the thickness of the left and right edge bands
  double y = 0;       // the same for the top and bottom bands
  double corner = 0;  // half the side of a corner square, and a rotate circle's radius
};

// At zoom 1 with a fine pointer, a 100-wide box gets bands 6 × 0.75 = 4.5 thick. A 20-wide box
// (under 32) gets 2.25. On a coarse pointer the factor enters twice, so a wide box's band is 6 ×
// 1.75 × 0.75 × 1.75 ≈ 13.78. The corner is 1.5 times the larger band.
Targets targets_for(const Box& box, double zoom, bool coarse) {
  const double k = coarse ? kCoarseFactor : 1;
  const double size = kHandleSize / zoom;
  const double target = kTargetSize * k / zoom;
  Targets t;
  // Along a short side the bands are thinner, so that the edges between
  // the corners can still be grabbed.
  t.x = (box.w < size * 4 ? target / 2 : target) * 0.75 * k;
  t.y = (box.h < size * 4 ? target / 2 : target) * 0.75 * k;
  t.corner = 1.5 * std::max(t.x, t.y);
  return t;
}

// `p` is in the box's frame, with the origin at its top left. Edge bands run the whole side, so
// they overlap the corner squares, and callers must test corners first.
bool hits(SelectionHandle handle, PagePoint p, const Box& box, const Targets& t,
          const std::optional<PagePoint>& mobile) {
  const double w = box.w;
  const double h = box.h;
  const auto near_corner = [&](double cx, double cy) {
    return std::abs(p.x - cx) <= t.corner && std::abs(p.y - cy) <= t.corner;
  };
  // Each rotate circle has radius `t.corner`. Its centre sits diagonally outside the corner, on
  // the corner square's outer corner.
  const auto in_rotate = [&](double cx, double cy, double sx, double sy) {
    return std::hypot(p.x - (cx + sx * t.corner), p.y - (cy + sy * t.corner)) <= t.corner;
  };
  switch (handle) {
    case SelectionHandle::top_left: return near_corner(0, 0);
    case SelectionHandle::top_right: return near_corner(w, 0);
    case SelectionHandle::bottom_right: return near_corner(w, h);
    case SelectionHandle::bottom_left: return near_corner(0, h);
    case SelectionHandle::top: return p.x >= 0 && p.x <= w && std::abs(p.y) <= t.y;
    case SelectionHandle::bottom: return p.x >= 0 && p.x <= w && std::abs(p.y - h) <= t.y;
    case SelectionHandle::left: return p.y >= 0 && p.y <= h && std::abs(p.x) <= t.x;
    case SelectionHandle::right: return p.y >= 0 && p.y <= h && std::abs(p.x - w) <= t.x;
    case SelectionHandle::top_left_rotate: return in_rotate(0, 0, -1, -1);
    case SelectionHandle::top_right_rotate: return in_rotate(w, 0, 1, -1);
    case SelectionHandle::bottom_right_rotate: return in_rotate(w, h, 1, 1);
    case SelectionHandle::bottom_left_rotate: return in_rotate(0, h, -1, 1);
    case SelectionHandle::mobile_rotate:
      return mobile.has_value() && std::hypot(p.x - mobile->x, p.y - mobile->y) <= t.corner;
  }
  return false;
}

}  // namespace

std::string_view to_string(SelectionHandle handle) {
  for (const auto& [h, name] : kNames) {
    if (h == handle) return name;
  }
  return "top_left";
}

std::optional<SelectionHandle> selection_handle_from_string(std::string_view name) {
  for (const auto& [h, n] : kNames) {
    if (n == name) return h;
  }
  return std::nullopt;
}

bool is_rotate_handle(SelectionHandle handle) {
  return handle == SelectionHandle::mobile_rotate || handle == SelectionHandle::top_left_rotate ||
         handle == SelectionHandle::top_right_rotate ||
         handle == SelectionHandle::bottom_right_rotate || handle == SelectionHandle::bottom_left_rotate;
}

// Rotate handles resize from the corner they sit by, and the mobile one from the top right.
ResizeHandle resize_handle_of(SelectionHandle handle) {
  switch (handle) {
    case SelectionHandle::top: return ResizeHandle::top;
    case SelectionHandle::right: return ResizeHandle::right;
    case SelectionHandle::bottom: return ResizeHandle::bottom;
    case SelectionHandle::left: return ResizeHandle::left;
    case SelectionHandle::top_left:
    case SelectionHandle::top_left_rotate: return ResizeHandle::top_left;
    case SelectionHandle::top_right:
    case SelectionHandle::mobile_rotate:
    case SelectionHandle::top_right_rotate: return ResizeHandle::top_right;
    case SelectionHandle::bottom_right:
    case SelectionHandle::bottom_right_rotate: return ResizeHandle::bottom_right;
    case SelectionHandle::bottom_left:
    case SelectionHandle::bottom_left_rotate: return ResizeHandle::bottom_left;
  }
  return ResizeHandle::bottom_right;
}

std::optional<ResizeHandle> resize_handle_from_string(std::string_view name) {
  const auto handle = selection_handle_from_string(name);
  // Rotate handle names give no resize handle.
  if (!handle || is_rotate_handle(*handle)) return std::nullopt;
  return resize_handle_of(*handle);
}

std::string_view to_string(ResizeHandle handle) {
  switch (handle) {
    case ResizeHandle::top: return "top";
    case ResizeHandle::right: return "right";
    case ResizeHandle::bottom: return "bottom";
    case ResizeHandle::left: return "left";
    case ResizeHandle::top_left: return "top_left";
    case ResizeHandle::top_right: return "top_right";
    case ResizeHandle::bottom_right: return "bottom_right";
    case ResizeHandle::bottom_left: return "bottom_left";
  }
  return "bottom_right";
}

// Gives the handle's place as fractions of the box's width and height: right on a 200 × 80 box is
// at (200, 40).
PagePoint handle_fraction(ResizeHandle handle) {
  switch (handle) {
    case ResizeHandle::top: return {0.5, 0};
    case ResizeHandle::right: return {1, 0.5};
    case ResizeHandle::bottom: return {0.5, 1};
    case ResizeHandle::left: return {0, 0.5};
    case ResizeHandle::top_left: return {0, 0};
    case ResizeHandle::top_right: return {1, 0};
    case ResizeHandle::bottom_right: return {1, 1};
    case ResizeHandle::bottom_left: return {0, 1};
  }
  return {1, 1};
}

std::string_view handle_cursor(SelectionHandle handle) {
  switch (handle) {
    case SelectionHandle::top_left:
    case SelectionHandle::bottom_right: return "nwse-resize";
    case SelectionHandle::top_right:
    case SelectionHandle::bottom_left: return "nesw-resize";
    case SelectionHandle::top:
    case SelectionHandle::bottom: return "ns-resize";
    case SelectionHandle::left:
    case SelectionHandle::right: return "ew-resize";
    case SelectionHandle::top_left_rotate: return "nwse-rotate";
    case SelectionHandle::top_right_rotate: return "nesw-rotate";
    case SelectionHandle::bottom_right_rotate: return "senw-rotate";
    case SelectionHandle::bottom_left_rotate: return "swne-rotate";
    case SelectionHandle::mobile_rotate: return "grab";
  }
  return "default";
}

namespace {

// Screen pixels within which a point between vertices hides behind a vertex.
constexpr double kHiddenNearVertexPx = 16;

// Vertex handles always show. Any other handle is hidden when a vertex lies within 16 screen
// pixels of it. The distance is measured in shape space and scaled by the transform's x-axis
// length. At zoom 2 and scale 1, a vertex 5 units away hides it, since the limit is 8.
std::vector<ShownShapeHandle> shown_shape_handles(Editor& editor, const ShapeRecord& shape, double zoom) {
  const auto handles = editor.shape_utils().of(shape.type()).get_handles(editor, shape);
  std::vector<ShownShapeHandle> out;
  if (handles.empty()) return out;
  const Affine to_page = editor.get_shape_page_transform(shape.id);
  const double hide_within = kHiddenNearVertexPx / zoom;
  for (const ShapeHandle& handle : handles) {
    const PagePoint at = to_page.apply({handle.point.x, handle.point.y});
    if (handle.kind != ShapeHandle::Kind::vertex) {
      const bool crowded = std::any_of(handles.begin(), handles.end(), [&](const ShapeHandle& other) {
        return other.kind == ShapeHandle::Kind::vertex && distance(other.point, handle.point) * std::hypot(to_page.a, to_page.b) < hide_within;
      });
      if (crowded) continue;
    }
    out.push_back({handle.id, handle.kind, at});
  }
  return out;
}

}  // namespace

std::optional<SelectionControls> selection_controls(Editor& editor) {
  const auto& selected = editor.get_selected_shape_ids();
  // No controls at all while nothing is selected, while a shape is being edited, outside these
  // select states, or without bounds.
  if (selected.empty() || editor.get_editing_shape_id()) return std::nullopt;
  if (!editor.dispatcher().is_in_any({"select.idle", "select.pointing_selection", "select.pointing_shape",
                         "select.pointing_resize_handle", "select.pointing_rotate_handle", "select.brushing",
                         "select.resizing"})) {
    return std::nullopt;
  }
  auto box = selection_rotated_page_bounds(editor);
  if (!box) return std::nullopt;
  // A lone shape's box stands off its outline as far as its util asks (a
  // thick stroke's ink reaches past its geometry).
  if (const ShapeRecord* lone = selected.size() == 1 ? editor.get_shape(selected.front()) : nullptr) {
    const double grow = editor.shape_utils().of(lone->type()).expand_selection_outline_px(*lone);
    box->box = Box{box->box.x - grow, box->box.y - grow, box->box.w + 2 * grow, box->box.h + 2 * grow};
  }
  // From here the box is always returned. Handles are only added in the idle and pointing states,
  // when no style is being changed, the editor is writable and no selected shape is locked.
  SelectionControls out{*box, true, {}, std::nullopt, {}};
  const InstanceRecord& instance = editor.get_instance_state();
  const bool controls = editor.dispatcher().is_in_any({"select.idle", "select.pointing_selection", "select.pointing_shape"}) &&
                        !instance.isChangingStyle && !editor.is_readonly();
  const ShapeRecord* only = selected.size() == 1 ? editor.get_shape(selected.front()) : nullptr;
  if (instance.isChangingStyle) out.show_box = false;
  if (only != nullptr && editor.shape_utils().of(only->type()).hide_selection_bounds_fg(*only)) out.show_box = false;
  if (!controls) return out;

  bool locked = false;
  for (const auto& id : selected) {
    const ShapeRecord* shape = editor.get_shape(id);
    if (shape != nullptr && is_locked(editor, *shape)) locked = true;
  }
  if (locked) return out;

  const double zoom = editor.camera().zoom_level();
  if (only != nullptr) out.shape_handles = shown_shape_handles(editor, *only, zoom);
  const bool coarse = instance.isCoarsePointer;
  // A side is tiny under two handle sizes (16 screen pixels). At zoom 1 a 10 × 50 box is tiny in x
  // only and gets top_left and bottom_right. A box tiny both ways gets only top_left.
  const double size = kHandleSize / zoom;
  const bool tiny_x = box->box.w < size * 2;
  const bool tiny_y = box->box.h < size * 2;
  const ShapeUtil* util = only != nullptr ? &editor.shape_utils().of(only->type()) : nullptr;

  // A multi-selection has no util and always gets resize handles.
  if (util == nullptr || (util->can_resize(*only) && !util->hide_resize_handles(*only))) {
    out.handles.push_back(SelectionHandle::top_left);
    if (!tiny_x && !tiny_y) {
      out.handles.push_back(SelectionHandle::top_right);
      out.handles.push_back(SelectionHandle::bottom_left);
    }
    if (!(tiny_x && tiny_y)) out.handles.push_back(SelectionHandle::bottom_right);
    // Coarse pointers never get top and bottom handles. They get left and right only for shapes
    // whose sides set their width.
    const bool text_sides = coarse && only != nullptr && util->side_handles_set_width(*only);
    if (!tiny_x && !tiny_y && (!coarse || text_sides)) {
      if (!coarse) {
        out.handles.push_back(SelectionHandle::top);
        out.handles.push_back(SelectionHandle::bottom);
      }
      out.handles.push_back(SelectionHandle::left);
      out.handles.push_back(SelectionHandle::right);
    }
  }
  const bool can_rotate = util == nullptr || !util->hide_rotate_handle(*only);
  if (!coarse && !tiny_x && !tiny_y && can_rotate) {
    for (const auto h : {SelectionHandle::top_left_rotate, SelectionHandle::top_right_rotate,
                         SelectionHandle::bottom_right_rotate, SelectionHandle::bottom_left_rotate}) {
      out.handles.push_back(h);
    }
  }
  const Box& b = box->box;
  // Touch gets one rotate handle instead of four. It needs at least one side of four handle sizes
  // (32 screen pixels).
  if (coarse && can_rotate && (b.w >= size * 4 || b.h >= size * 4)) {
    // Clear of the finger that holds the box: above it, or to its left when
    // the box is too narrow for a handle over it. Media shows its controls
    // along the top, so their handle goes below unless they are upside down.
    const double gap = 1.5 * kTargetSize * kCoarseFactor / zoom;
    const bool media = only != nullptr && util->has_top_controls(*only);
    // The turn is brought into [−π, π]. Within π/8 of a half turn the box counts as upside down.
    const double turn = std::remainder(box->rotation, 2 * std::numbers::pi);
    const bool upside_down = std::abs(std::abs(turn) - std::numbers::pi) < std::numbers::pi / 8;
    if (b.w < size * 4) {
      out.mobile_rotate = PagePoint{-gap, b.h / 2};
    } else if (media && !upside_down) {
      out.mobile_rotate = PagePoint{b.w / 2, b.h + gap};
    } else {
      out.mobile_rotate = PagePoint{b.w / 2, -gap};
    }
    out.handles.push_back(SelectionHandle::mobile_rotate);
  }
  return out;
}

std::optional<SelectionHandle> selection_handle_at(Editor& editor, PagePoint point) {
  const auto controls = selection_controls(editor);
  if (!controls || controls->handles.empty()) return std::nullopt;
  const Box& box = controls->box.box;
  // `to_box` puts the point in the box's unrotated frame, the same frame the handle areas use.
  const PagePoint p = controls->box.to_box(point);
  const Targets t = targets_for(box, editor.camera().zoom_level(), editor.get_instance_state().isCoarsePointer);
  // Corners win over the edges they end and over the rotate circles that
  // touch them; rotate handles come last.
  for (const auto pass : {0, 1, 2}) {
    for (const auto handle : controls->handles) {
      // Kinds are corners 0, edges 1 and rotate 2. Within a pass, the first handle in the
      // controls' order wins.
      const int kind = is_corner(handle) ? 0 : is_rotate_handle(handle) ? 2 : 1;
      if (kind == pass && hits(handle, p, box, t, controls->mobile_rotate)) return handle;
    }
  }
  return std::nullopt;
}

}  // namespace penvas
