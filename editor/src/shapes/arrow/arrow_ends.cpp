/*
 * Resolves each terminal of an arrow into the arrow's own coordinate space. A terminal without a
 * binding, or whose bound shape or geometry is missing, keeps its stored point. A bound terminal
 * is placed at its normalized anchor inside the target's local bounds. It also carries the
 * target's outline, bounds, stroke width, relative rotation and clip outline, each mapped from
 * target space through page space into the arrow's space.
 */
#include "shapes/arrow/arrow_ends.hpp"

#include <algorithm>

namespace penvas {

namespace {

// The outline of a composite geometry is its first part that is no label.
std::vector<Vec2> outline_of(const Geometry2d& geometry, bool& closed) {
  // When every child is a label the outline is empty and `closed` is left as the caller set it.
  const auto parts = geometry.children();
  if (!parts.empty()) {
    for (const auto& part : parts) {
      if (part && !part->is_label()) return outline_of(*part, closed);
    }
    return {};
  }
  closed = geometry.is_closed();
  return geometry.vertices();
}

// `arrow_page` is the arrow's page transform and `page_arrow` its inverse.
ArrowEnd resolve_end(ArrowWorld& world, const ShapeRecord& arrow, const Affine& arrow_page, const Affine& page_arrow,
                     std::string_view terminal, const std::optional<BindingRecord>& binding,
                     const std::optional<BindingRecord>& other) {
  const ArrowProps& props = arrow_props(arrow);
  ArrowEnd end;
  const RecordPoint& stored = terminal == "start" ? props.start : props.end;
  end.point = {stored.x, stored.y};
  if (!binding) return end;
  const ShapeRecord* target = world.shape(binding->toId);
  if (target == nullptr) return end;
  const GeometryPtr geometry = world.geometry(*target);
  if (!geometry) return end;
  end.binding = binding;
  end.target_id = target->id;
  const bool same_target = other && other->toId == binding->toId;
  const bool contains_other = other && world.is_ancestor(binding->toId, other->toId);
  // The stored anchor is used only for precise ends, ends sharing a target, or a target that is an
  // ancestor of the other end's target. It is clamped to 0.001..0.999 so the point stays just
  // inside the bounds.
  if (binding->props.isPrecise || same_target || contains_other) {
    end.anchor = {std::clamp(binding->props.normalizedAnchor.x, 0.001, 0.999),
                  std::clamp(binding->props.normalizedAnchor.y, 0.001, 0.999)};
  }
  const Rect2d local = geometry->bounds();
  // The target's transform is read once: an outline has many points.
  const Affine target_page = world.page_transform(target->id);
  auto to_arrow = [&](Vec2 p) {
    const PagePoint q = page_arrow.apply(target_page.apply({p.x, p.y}));
    return Vec2{q.x, q.y};
  };
  // Example: local bounds x = 0, w = 200 with anchor x 0.25 give local x = 50, which is then
  // mapped into the arrow's space.
  end.point = to_arrow({local.x + end.anchor.x * local.w, local.y + end.anchor.y * local.h});
  std::vector<Vec2> outline = outline_of(*geometry, end.closed);
  for (Vec2& p : outline) p = to_arrow(p);
  end.outline = std::move(outline);
  const Vec2 corners[4] = {to_arrow({local.x, local.y}), to_arrow({local.max_x(), local.y}),
                           to_arrow({local.max_x(), local.max_y()}), to_arrow({local.x, local.max_y()})};
  // The box is axis-aligned around the four mapped corners, so a rotated target gets a larger box.
  end.bounds = Rect2d::around(corners);
  end.target_stroke_width = world.stroke_width(*target);
  // The rotation is relative to the arrow, as elbow_end needs for picking a side.
  end.rotation = target_page.rotation() - arrow_page.rotation();
  end.clip = world.clip_outline(*target);
  for (Vec2& p : end.clip) {
    // Clip points go through page_arrow alone, so they are taken as page coordinates.
    const PagePoint q = page_arrow.apply({p.x, p.y});
    p = {q.x, q.y};
  }
  return end;
}

}  // namespace

const ArrowProps& arrow_props(const ShapeRecord& arrow) { return std::get<ArrowProps>(arrow.props); }

ArrowEnds resolve_arrow_ends(ArrowWorld& world, const ShapeRecord& arrow) {
  const auto start = world.binding(arrow.id, "start");
  const auto end = world.binding(arrow.id, "end");
  // Unbound ends read no transforms.
  const Affine arrow_page = start || end ? world.page_transform(arrow.id) : Affine{};
  const Affine page_arrow = arrow_page.inverted();
  return {resolve_end(world, arrow, arrow_page, page_arrow, "start", start, end),
          resolve_end(world, arrow, arrow_page, page_arrow, "end", end, start)};
}

}  // namespace penvas
