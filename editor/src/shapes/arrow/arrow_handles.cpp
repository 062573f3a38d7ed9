/*
 * Handles and pointer gestures of an arrow: the start, middle and end handles, dragging them,
 * toggling heads on double-click, and keeping bindings through translate and resize. Each method
 * resolves the ends and lays out the body afresh from the props instead of keeping geometry
 * between calls. Translate and resize work in two phases. The start hook records per-arrow state
 * in translating_ or resizing_, keyed by shape id, and the per-frame hook reads it back. Both maps
 * are simply cleared once they hold more than 256 entries.
 */
#include "shapes/arrow/arrow_util.hpp"

#include "shapes/arrow/arrow_binding_util.hpp"
#include "shapes/arrow/arrow_body.hpp"
#include "shapes/arrow/elbow/midpoint_snap.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

// The elbow's middle leg shows its handle only when it is this long on screen.
constexpr double kMinMidpointLegPx = 20;
// The middle leg lines up with another arrow's leg within this many screen pixels.
constexpr double kMidpointSnapPx = 10;

// True when the end is bound and its target, or one of the target's ancestors, is selected; such
// an arrow makes on_translate_start leave its bindings as they are.
bool is_selected_bound(ArrowWorld& world, const ArrowEnd& end) {
  return end.bound() && world.is_selected_with_ancestors(end.target_id);
}

}  // namespace

// Handles come as start (a1), middle (a2), end (a3) in that order, and only the two ends carry the
// last flag. An elbow body shows a middle handle only if its route has one and that leg is at
// least kMinMidpointLegPx long on screen; e.g. a 15-unit leg at zoom 2 is 30 px and shows. Other
// bodies always get a virtual middle point.
std::vector<ShapeHandle> ArrowShapeUtil::get_handles(ShapeContext& editor, const ShapeRecord& shape) const {
  ArrowWorld& world = arrow_world(editor);
  const ArrowProps& props = arrow_props(shape);
  const ArrowEnds ends = resolve_arrow_ends(world, shape);
  const ArrowBody body = layout_arrow_body(props, ends);
  std::vector<ShapeHandle> handles;
  handles.push_back({"start", ShapeHandle::Kind::vertex, "a1", ends.start.point, false, true});
  if (body.kind == ArrowBody::Kind::elbow) {
    if (body.route && body.route->handle) {
      const ElbowHandle& h = *body.route->handle;
      const double leg = distance(h.segment_start, h.segment_end) * world.pointer().zoom;
      if (leg >= kMinMidpointLegPx) handles.push_back({"middle", ShapeHandle::Kind::vertex, "a2", h.point, false, false});
    }
  } else {
    handles.push_back({"middle", ShapeHandle::Kind::virtual_point, "a2", body.middle, false, false});
  }
  handles.push_back({"end", ShapeHandle::Kind::vertex, "a3", ends.end.point, false, true});
  return handles;
}

// Start and end drags go to drag_arrow_end. A middle drag sets elbowMidPoint on elbow arrows and
// bend on the others, and any other handle id gives no change.
std::optional<ShapeRecord> ArrowShapeUtil::on_handle_drag(ShapeContext& editor, const ShapeRecord& shape,
                                                          const HandleDrag& drag) const {
  ArrowWorld& world = arrow_world(editor);
  const std::string& id = drag.handle.id;
  if (id == "start" || id == "end") return drag_arrow_end(world, shape, id, drag.handle.point, drag.is_precise);
  if (id != "middle") return std::nullopt;
  const ArrowProps& props = arrow_props(shape);
  const ArrowEnds ends = resolve_arrow_ends(world, shape);
  ShapeRecord next = shape;
  ArrowProps& next_props = std::get<ArrowProps>(next.props);
  if (props.kind == "elbow") {
    const auto route = arrow_elbow_route(props, ends);
    if (!route || !route->handle) return std::nullopt;
    const bool on_x = route->handle->axis == 'x';
    const auto& range = on_x ? route->mid_x : route->mid_y;
    // An empty range means the middle leg has no room to move, and it would divide by zero below.
    if (!range || range->high == range->low) return std::nullopt;
    // A non-positive zoom falls back to 1, so the pixel snap distance can be turned into arrow
    // units.
    const double zoom = world.pointer().zoom > 0 ? world.pointer().zoom : 1;
    const double at = snap_elbow_midpoint(world, shape, ends, on_x, on_x ? drag.handle.point.x : drag.handle.point.y,
                                          kMidpointSnapPx / zoom);
    // Stored as a fraction of the leg's range; e.g. low 0, high 200 and a snapped value of 50 give
    // 0.25. Dragging past either side sticks at 0 or 1.
    next_props.elbowMidPoint = std::clamp((at - range->low) / (range->high - range->low), 0.0, 1.0);
    return next;
  }
  const Vec2 a = ends.start.point;
  const Vec2 b = ends.end.point;
  // Coincident ends have no direction to bend across.
  if (distance(a, b) < 1e-9) return std::nullopt;
  const Vec2 across = perpendicular(unit(b - a));
  // bend is minus the handle's offset from the midpoint of start to end, measured along that
  // line's perpendicular; a handle exactly on the midpoint gives 0.
  next_props.bend = -dot(drag.handle.point - lerp(a, b, 0.5), across);
  return next;
}

// Toggles the end's head between none and arrow; any other head kind also becomes none.
std::optional<ShapeRecord> ArrowShapeUtil::on_double_click_handle(ShapeContext&, const ShapeRecord& shape,
                                                                  const ShapeHandle& handle) const {
  if (handle.id != "start" && handle.id != "end") return std::nullopt;
  ShapeRecord next = shape;
  ArrowProps& props = std::get<ArrowProps>(next.props);
  std::string& head = handle.id == "start" ? props.arrowheadStart : props.arrowheadEnd;
  head = head == "none" ? "arrow" : "none";
  return next;
}

// Unbound arrows, and arrows whose bound target is selected as well, keep their bindings
// untouched. An elbow arrow first syncs its props to its current ends and is then unbound at both
// ends. Any other arrow has each binding made precise at its current anchor, and each bound end's
// page point is remembered for on_translate.
std::optional<ShapeRecord> ArrowShapeUtil::on_translate_start(ShapeContext& editor, const ShapeRecord& shape) const {
  ArrowWorld& world = arrow_world(editor);
  // Drop any old entry, so an arrow that returns early is not treated as translating by
  // on_translate.
  translating_.erase(shape.id);
  if (translating_.size() > 256) translating_.clear();
  const ArrowEnds ends = resolve_arrow_ends(world, shape);
  if (!ends.start.bound() && !ends.end.bound()) return std::nullopt;
  if (is_selected_bound(world, ends.start) || is_selected_bound(world, ends.end)) return std::nullopt;
  if (arrow_props(shape).kind == "elbow") {
    // A route belongs to the shapes it joins: moved away alone, it lets go.
    auto current = arrow_with_current_ends(editor, shape);
    world.unbind(shape.id, "start");
    world.unbind(shape.id, "end");
    return current;
  }
  Remembered remembered;
  for (const auto* end : {&ends.start, &ends.end}) {
    if (!end->bound()) continue;
    BindingRecord binding = *end->binding;
    // An imprecise binding is made precise at the anchor it resolves to now, so the end stays
    // where it was drawn.
    if (!binding.props.isPrecise) {
      binding.props.isPrecise = true;
      binding.props.normalizedAnchor = {end->anchor.x, end->anchor.y};
      world.bind(shape.id, binding.toId, binding.props);
    }
    // Kept in page space, so on_translate can test it against the target after the arrow has
    // moved.
    const Vec2 page = world.to_page(shape.id, end->point);
    (end == &ends.start ? remembered.start : remembered.end) = page;
  }
  translating_[shape.id] = remembered;
  return std::nullopt;
}

// Each remembered end, moved by half the arrow's drag, stays bound only while that point lies on
// its target; e.g. a drag of (40, 0) moves each end by (20, 0). The binding's anchor then follows
// that point. The result syncs start and end to the new ends.
std::optional<ShapeRecord> ArrowShapeUtil::on_translate(ShapeContext& editor, const ShapeRecord& initial,
                                                        const ShapeRecord& current) const {
  const auto found = translating_.find(current.id);
  if (found == translating_.end()) return std::nullopt;
  ArrowWorld& world = arrow_world(editor);
  const Vec2 half_move{(current.x - initial.x) / 2, (current.y - initial.y) / 2};
  for (const char* terminal : {"start", "end"}) {
    const auto& remembered = std::string_view(terminal) == "start" ? found->second.start : found->second.end;
    if (!remembered) continue;
    const auto binding = world.binding(current.id, terminal);
    if (!binding) continue;
    const ShapeRecord* target = world.shape(binding->toId);
    const GeometryPtr geometry = target != nullptr ? world.geometry(*target) : nullptr;
    const Vec2 local = target != nullptr ? world.from_page(target->id, *remembered + half_move) : Vec2{};
    // A missing target, missing geometry or a point off the target unbinds that end.
    if (geometry == nullptr || !geometry->hit_test_point(local, 0, true)) {
      world.unbind(current.id, terminal);
      continue;
    }
    const Rect2d bounds = geometry->bounds();
    ArrowBindingProps props = binding->props;
    // The anchor is a fraction of the target's bounds. A target with zero width or height falls
    // back to the centre, 0.5, on that axis.
    props.normalizedAnchor = {bounds.w > 0 ? (local.x - bounds.x) / bounds.w : 0.5,
                              bounds.h > 0 ? (local.y - bounds.y) / bounds.h : 0.5};
    world.bind(current.id, binding->toId, props);
  }
  return arrow_with_current_ends(editor, current);
}

std::optional<ShapeRecord> ArrowShapeUtil::on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const {
  ArrowWorld& world = arrow_world(editor);
  ShapeRecord next = initial;
  next.x = info.new_x;
  next.y = info.new_y;
  ArrowProps& props = std::get<ArrowProps>(next.props);
  props.start = {props.start.x * info.scale_x, props.start.y * info.scale_y};
  props.end = {props.end.x * info.scale_x, props.end.y * info.scale_y};
  const bool flip_x = info.scale_x < 0;
  const bool flip_y = info.scale_y < 0;
  props.bend *= std::max(std::abs(info.scale_x), std::abs(info.scale_y));
  if (flip_x != flip_y) props.bend = -props.bend;
  if (const auto found = resizing_.find(initial.id); found != resizing_.end()) {
    // Mirroring starts from the binding captured at resize start, not the current one, so a flip
    // is applied once no matter how many frames pass; a write happens only when the result
    // differs.
    for (const BindingRecord& binding : found->second) {
      ArrowBindingProps mirrored = binding.props;
      if (flip_x) mirrored.normalizedAnchor.x = 1 - mirrored.normalizedAnchor.x;
      if (flip_y) mirrored.normalizedAnchor.y = 1 - mirrored.normalizedAnchor.y;
      const auto now = world.binding(initial.id, mirrored.terminal);
      if (!now || !(now->props == mirrored)) world.bind(initial.id, binding.toId, mirrored);
    }
  }
  return next;
}

// Captures the arrow's bindings before the resize, giving on_resize the original anchors to mirror
// from.
std::optional<ShapeRecord> ArrowShapeUtil::on_resize_start(ShapeContext& editor, const ShapeRecord& shape) const {
  ArrowWorld& world = arrow_world(editor);
  std::vector<BindingRecord> bindings;
  for (const char* terminal : {"start", "end"}) {
    if (auto binding = world.binding(shape.id, terminal)) bindings.push_back(std::move(*binding));
  }
  // Entries of finished resizes are stale; start over rather than let them pile up.
  if (resizing_.size() > 256) resizing_.clear();
  resizing_[shape.id] = std::move(bindings);
  return std::nullopt;
}

}  // namespace penvas
