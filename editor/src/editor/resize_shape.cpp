/*
 * Scales one shape about a page point, along axes that may be turned, as a single run. The options
 * fix the starting record, its local bounds and its page transform, and anything left out is read
 * from the store. When the shape's page rotation is not a quarter-turn multiple of the scale axis,
 * it calls itself with a uniform scale about the shape's own centre and axis. It may then turn the
 * shape to mirror it, and it moves the shape so that its centre lands where the real scale puts
 * it. Otherwise the type's on_resize builds the record from a ResizeInfo, and a type that answers
 * nullopt is only moved.
 */
#include "editor/editor.hpp"

#include <cmath>
#include <numbers>

namespace penvas {

namespace {

// Tolerance in radians for deciding that two angles match.
constexpr double kAngleTolerance = 1e-6;

// A NaN or infinite factor becomes 1, which leaves that axis unscaled.
double finite_or_one(double v) { return std::isfinite(v) ? v : 1; }

// Whether two angles differ by a multiple of `step`.
bool differ_by_multiple_of(double a, double b, double step) {
  // The remainder lies in [0, step), so a remainder near 0 and one near step both count as a
  // match: a = π/2 + 1e-9, b = 0 and step = π/2 give r ≈ 1e-9, which is true.
  const double r = std::fmod(std::abs(a - b), step);
  return r < kAngleTolerance || step - r < kAngleTolerance;
}

double sign_of(double v) { return v < 0 ? -1 : 1; }

// A page point scaled about `origin` along axes turned by `axis`.
PagePoint scale_page_point(PagePoint p, PagePoint origin, Vec2 scale, double axis) {
  // Turns p by −axis about origin, scales its offset from origin, then turns it back: axis 0,
  // origin (0, 0), scale (2, 1) and p = (3, 4) give (6, 4).
  const Vec2 o{origin.x, origin.y};
  const Vec2 local = rotated_about({p.x, p.y}, o, -axis) - o;
  const Vec2 scaled{local.x * scale.x, local.y * scale.y};
  const Vec2 out = rotated_about(scaled + o, o, axis);
  return {out.x, out.y};
}

PagePoint box_centre(const Box& b) { return {b.x + b.w / 2, b.y + b.h / 2}; }

}  // namespace

Editor& Editor::resize_shape(const std::string& id, Vec2 scale, const ResizeShapeOptions& options) {
  if (is_readonly()) return *this;
  const ShapeRecord* current = get_shape(id);
  if (current == nullptr) return *this;
  scale = {finite_or_one(scale.x), finite_or_one(scale.y)};

  // Every value below comes from the record as it was when the drag began, so repeated calls
  // during one drag all start from the same geometry.
  const ShapeRecord initial = options.initial_shape.value_or(*current);
  const ShapeUtil& util = shape_utils_.of(initial.type());
  const Box bounds = options.initial_bounds.value_or(get_shape_local_bounds(initial));
  const Affine page_transform = options.initial_page_transform.value_or(get_shape_page_transform(id));
  const double page_rotation = page_transform.rotation();
  const PagePoint initial_page_centre = page_transform.apply(box_centre(bounds));
  const PagePoint origin = options.scale_origin.value_or(initial_page_centre);
  const double axis = options.scale_axis_rotation.value_or(page_rotation);
  const bool aspect_locked = options.is_aspect_ratio_locked.value_or(util.is_aspect_ratio_locked(initial));
  // Maps page points into the parent's space; a parentId without the "shape:" prefix (the page)
  // uses the identity transform.
  const Affine parent_inverse =
      initial.parentId.starts_with("shape:") ? get_shape_page_transform(initial.parentId).inverted() : Affine{};

  run([&] {
    // A page rotation of π/4 against axis 0 takes this branch, while π/2 against axis 0 does not.
    if (!differ_by_multiple_of(page_rotation, axis, std::numbers::pi / 2)) {
      // A shape turned against the scale axis cannot take a non-uniform
      // scale without skewing: it scales uniformly about its own centre by
      // the smaller factor, mirrors by turning when one axis flips, and then
      // moves to where its centre lands under the real scale.
      Vec2 uniform = scale;
      // Both signs are kept and the smaller magnitude is used for both axes: scale (3, −2) gives
      // uniform (2, −2).
      if (std::abs(scale.x) > std::abs(scale.y)) {
        uniform.x = sign_of(scale.x) * std::abs(scale.y);
      } else {
        uniform.y = sign_of(scale.y) * std::abs(scale.x);
      }
      ResizeShapeOptions own;
      own.initial_shape = initial;
      own.initial_bounds = bounds;
      own.initial_page_transform = page_transform;
      own.drag_handle = options.drag_handle;
      own.mode = options.mode;
      // Since the origin is the shape's own centre and the axis is its own page rotation, the
      // inner call takes the aligned path and never recurses again.
      own.scale_origin = initial_page_centre;
      own.scale_axis_rotation = page_rotation;
      own.is_aspect_ratio_locked = aspect_locked;
      resize_shape(id, uniform, own);
      const ShapeRecord* resized = get_shape(id);
      if (resized == nullptr) return;
      ShapePartial turn;
      turn.id = id;
      turn.type = std::string(initial.type());
      // When exactly one factor is negative, the page rotation becomes parent_rotation + (−r −
      // 2·parent_rotation) = −page_rotation, which mirrors the turned shape.
      if (sign_of(scale.x) * sign_of(scale.y) < 0) {
        const double parent_rotation = page_rotation - initial.rotation;
        turn.rotation = -initial.rotation - 2 * parent_rotation;
        update_shapes({turn});
        // The record is read again so that the centre below comes from the turned shape.
        resized = get_shape(id);
      }
      // The point where the initial centre lands under the true, non-uniform scale.
      const PagePoint target = scale_page_point(initial_page_centre, origin, scale, axis);
      const Affine now = get_shape_page_transform(id);
      const PagePoint centre_now = now.apply(box_centre(get_shape_local_bounds(*resized)));
      const PagePoint origin_now = now.apply({0, 0});
      // Shifts the shape's page origin by the gap between the target and its current centre, then
      // converts it to parent space, because x and y are stored there.
      const PagePoint moved = parent_inverse.apply(
          {origin_now.x + target.x - centre_now.x, origin_now.y + target.y - centre_now.y});
      ShapePartial place;
      place.id = id;
      place.type = std::string(initial.type());
      place.x = moved.x;
      place.y = moved.y;
      update_shapes({place});
      return;
    }

    Vec2 s = scale;
    // An aspect lock takes the larger magnitude and keeps both signs, the opposite of the uniform
    // rule above: (2, −1) becomes (2, −2).
    if (aspect_locked) {
      if (std::abs(s.x) > std::abs(s.y)) {
        s.y = sign_of(s.y) * std::abs(s.x);
      } else {
        s.x = sign_of(s.x) * std::abs(s.y);
      }
    }
    ResizeInfo info;
    info.handle = options.drag_handle;
    info.mode = options.mode;
    info.initial_bounds = bounds;
    // Turned a quarter against the axis, the shape's width runs along the
    // scale's y.
    const bool aligned = differ_by_multiple_of(page_rotation, axis, std::numbers::pi);
    info.scale_x = aligned ? s.x : s.y;
    info.scale_y = aligned ? s.y : s.x;
    // The shape's page origin, scaled about the origin and then converted to the parent's space.
    const PagePoint new_origin = parent_inverse.apply(scale_page_point(page_transform.apply({0, 0}), origin, s, axis));
    info.new_x = new_origin.x;
    info.new_y = new_origin.y;
    if (const auto resized = util.on_resize(*this, initial, info)) {
      update_shapes({ShapePartial::from_record(*resized)});
      return;
    }
    // A type without a resize rule follows the scaled centre of its bounds.
    const PagePoint from = parent_inverse.apply(initial_page_centre);
    const PagePoint to = parent_inverse.apply(scale_page_point(initial_page_centre, origin, s, axis));
    ShapePartial place;
    place.id = id;
    place.type = std::string(initial.type());
    // Moves the record by the parent-space distance its centre travels, which leaves its size
    // unchanged.
    place.x = initial.x + (to.x - from.x);
    place.y = initial.y + (to.y - from.y);
    update_shapes({place});
  });
  return *this;
}

}  // namespace penvas
