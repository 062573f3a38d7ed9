/*
 * Decides where an arrow terminal lands on the shape under the pointer, and records that as a
 * binding. find_end_target picks the target and builds its anchor through a chain of snaps (edge,
 * side point, centre). Each snap's reach scales with the target's smaller side and shrinks with
 * zoom. drag_arrow_end writes the handle position into the arrow's prop, binds or unbinds the
 * terminal through the world, and publishes a hint; hover_hint builds the side points for plain
 * hovering. All anchor maths runs in the target's local space.
 */
#include "shapes/arrow/arrow_binding_util.hpp"

#include "shapes/arrow/arrow_ends.hpp"
#include "shapes/arrow/outline_math.hpp"
#include "shapes/arrow/side_points.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

// Side points nearer the centre than this (screen pixels) are not offered.
constexpr double kMinSidePointPx = 16;

// Descends into the first child that is not a label. With no children, or only labels, it uses
// this geometry's own vertices and closedness.
std::vector<Vec2> outline_of(const Geometry2d& geometry, bool& closed) {
  const auto parts = geometry.children();
  for (const auto& part : parts) {
    if (part && !part->is_label()) return outline_of(*part, closed);
  }
  closed = geometry.is_closed();
  return geometry.vertices();
}

}  // namespace

std::optional<EndTarget> find_end_target(ArrowWorld& world, const ShapeRecord& arrow, std::string_view terminal,
                                         Vec2 page, bool precise) {
  const ArrowPointer pointer = world.pointer();
  // Accel held means no target at all, so the caller leaves the end free.
  if (pointer.accel) return std::nullopt;
  const ArrowProps& props = arrow_props(arrow);
  const bool elbow = props.kind == "elbow";
  const ShapeRecord* target = world.target_at(page, arrow, elbow);
  if (target == nullptr) return std::nullopt;
  const GeometryPtr geometry = world.geometry(*target);
  if (!geometry) return std::nullopt;
  bool closed = false;
  const std::vector<Vec2> outline = outline_of(*geometry, closed);
  const Rect2d bounds = geometry->bounds();

  const auto other = world.binding(arrow.id, terminal == "start" ? "end" : "start");
  const bool exact = pointer.alt;
  // The end is precise when the drag says so, when the target is open, or when alt asks for an
  // exact point.
  bool p = precise || !closed || exact;
  // If the other end is bound precisely to this same target, this end becomes precise too.
  if (other && other->toId == target->id && other->props.isPrecise) p = true;

  const Vec2 local = world.from_page(target->id, page);
  const Vec2 centre{bounds.x + bounds.w / 2, bounds.y + bounds.h / 2};
  Vec2 anchor = centre;
  std::string snap = "center";
  // A precise end on a closed shape, or an exact end, starts at the pointer; otherwise it starts
  // at the bounds' centre.
  if (p && (closed || exact)) {
    anchor = local;
    snap = "none";
  }
  const double zoom = pointer.zoom > 0 ? pointer.zoom : 1;
  const double min_side = std::min(bounds.w, bounds.h);
  // Shown for an elbow arrow however precise the end is; snapped to only when precise.
  const auto sides = elbow ? side_points(outline, closed, bounds, kMinSidePointPx / zoom)
                           : std::array<std::optional<Vec2>, 4>{};
  if (!exact) {
    if ((elbow && p) || !closed) {
      if (const auto near = nearest_outline_point(local, outline, closed)) {
        // Example: a 200-wide, 100-tall shape gives 0.15 * 100 = 15, inside the 4..20 clamp; at
        // zoom 2 the reach is 7.5 local units.
        const double reach = std::clamp(0.15 * min_side, 4.0, 20.0) / zoom;
        // On an open outline the end snaps to the nearest outline point however far away it is.
        if (!closed || distance(*near, local) < reach) {
          anchor = *near;
          snap = "edge";
        }
      }
    }
    if (elbow && p && closed) {
      // Near the vertical centre line: the top or bottom side point, the
      // nearer one; near the horizontal one: left or right.
      const double axis_reach = std::clamp(0.15 * min_side, 4.0, 16.0) / zoom;
      auto nearer = [&](const std::optional<Vec2>& a, const std::optional<Vec2>& b) -> std::optional<Vec2> {
        if (!a || !b) return a ? a : b;
        return distance(*a, local) <= distance(*b, local) ? a : b;
      };
      std::optional<Vec2> side;
      if (std::abs(local.x - centre.x) < axis_reach) side = nearer(sides[0], sides[2]);
      if (!side && std::abs(local.y - centre.y) < axis_reach) side = nearer(sides[1], sides[3]);
      const double point_reach = std::clamp(0.15 * min_side, 4.0, 24.0) / zoom;
      // Any side point within point_reach that is nearer than the axis choice replaces it, so
      // hovering directly on a side point wins.
      for (const auto& candidate : sides) {
        if (candidate && distance(*candidate, local) < point_reach && (!side || distance(*candidate, local) < distance(*side, local))) {
          side = candidate;
        }
      }
      if (side) {
        anchor = *side;
        snap = "edge-point";
      }
    }
    // The centre snap can still override a side-point snap, but never an edge snap.
    if (p && closed && snap != "edge") {
      const double reach = std::clamp(0.15 * min_side, 4.0, elbow ? 24.0 : 16.0) / zoom;
      if (distance(local, centre) < reach) {
        anchor = centre;
        snap = "center";
      }
    }
  }
  // An imprecise end aims at the centre whatever its anchor, so the anchor
  // keeps where the pointer was: that is where the end sits when both ends
  // come to rest on one shape (two points inside a screenshot's frame), or
  // inside a shape around the other end's.
  const Vec2 kept = p ? anchor : local;
  EndTarget out;
  out.target_id = target->id;
  out.props.terminal = std::string(terminal);
  // Example: bounds x = 0, w = 200 and kept.x = 50 give 0.25. A zero-width or zero-height target
  // gets 0.5 on that axis.
  out.props.normalizedAnchor = {bounds.w > 0 ? (kept.x - bounds.x) / bounds.w : 0.5,
                                bounds.h > 0 ? (kept.y - bounds.y) / bounds.h : 0.5};
  out.props.isPrecise = p;
  out.props.isExact = exact;
  out.props.snap = snap;
  if (elbow) {
    for (const auto& side : sides) {
      if (side) out.side_points.push_back(*side);
    }
    // Only elbow arrows report the snapped point, since the hint shows it alongside the side
    // points.
    if (snap == "edge" || snap == "edge-point") out.snapped = anchor;
  }
  return out;
}

ArrowHint hover_hint(ArrowWorld& world, const ShapeRecord& target, bool elbow) {
  ArrowHint hint(target.id);
  // A non-elbow arrow's hint carries only the target id.
  const GeometryPtr geometry = elbow ? world.geometry(target) : nullptr;
  if (!geometry) return hint;
  bool closed = false;
  const std::vector<Vec2> outline = outline_of(*geometry, closed);
  const double zoom = world.pointer().zoom > 0 ? world.pointer().zoom : 1;
  for (const auto& side : side_points(outline, closed, geometry->bounds(), kMinSidePointPx / zoom)) {
    if (side) hint.side_points.push_back(world.to_page(target.id, *side));
  }
  return hint;
}

ShapeRecord drag_arrow_end(ArrowWorld& world, const ShapeRecord& arrow, std::string_view terminal, Vec2 local,
                           bool precise) {
  // The returned copy always takes the handle position in its prop, whether or not the end ends up
  // bound.
  ShapeRecord next = arrow;
  ArrowProps& props = std::get<ArrowProps>(next.props);
  RecordPoint& prop = terminal == "start" ? props.start : props.end;
  prop = {local.x, local.y};
  const Vec2 page = world.to_page(arrow.id, local);
  auto target = find_end_target(world, arrow, terminal, page, precise);
  if (!target) {
    world.unbind(arrow.id, terminal);
    world.set_hint(std::nullopt);
    return next;
  }
  const auto other = world.binding(arrow.id, terminal == "start" ? "end" : "start");
  // The anchors are compared for exact equality; a shift of 0.05 in x separates the two ends.
  if (other && other->toId == target->target_id &&
      other->props.normalizedAnchor.x == target->props.normalizedAnchor.x &&
      other->props.normalizedAnchor.y == target->props.normalizedAnchor.y) {
    // Two ends on one point would make an arrow of no length.
    target->props.normalizedAnchor.x += 0.05;
  }
  // The binding is written before the hint, and the hint's points are mapped to page space.
  world.bind(arrow.id, target->target_id, target->props);
  ArrowHint hint(target->target_id);
  for (const Vec2 p : target->side_points) hint.side_points.push_back(world.to_page(target->target_id, p));
  if (target->snapped) {
    hint.snapped = world.to_page(target->target_id, *target->snapped);
    hint.snap = target->props.snap;
  }
  world.set_hint(hint);
  return next;
}

}  // namespace penvas
