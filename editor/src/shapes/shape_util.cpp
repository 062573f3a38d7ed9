/*
 * Supplies the ShapeUtil defaults that need code, plus the ShapeUtils registry. The registry
 * starts with one plain ShapeUtil per registered type and lets callers swap or configure each by
 * type name.
 */
#include "shapes/shape_util.hpp"

#include "geometry/polygon2d.hpp"
#include "shapes/shape_context.hpp"

#include <stdexcept>
#include <type_traits>

namespace penvas {

DisplayValues ShapeUtil::display_values(const ShapeRecord& shape, const DisplayContext& context) const {
  // Custom values merge over the defaults, so this order decides which side wins.
  DisplayValues values = get_default_display_values(shape, context);
  values.merge(get_custom_display_values(shape, context));
  return values;
}

GeometryPtr ShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  const Rect2d box = std::visit(
      [](const auto& props) -> Rect2d {
        // The requires-expression is checked per props alternative at compile time; alternatives
        // without both w and h give an empty Rect2d.
        if constexpr (requires { props.w; props.h; }) {
          return {0, 0, props.w, props.h};
        } else {
          return {};
        }
      },
      shape.props);
  return std::make_shared<Rectangle2d>(box, false);
}

std::vector<Vec2> ShapeUtil::get_bounds_snap_points(ShapeContext& editor, const ShapeRecord& shape) const {
  const Box b = editor.get_shape_local_bounds(shape);
  // Order is top-left, top-right, bottom-right, bottom-left, then centre; for example, a 100 × 50
  // box at the origin has its centre at (50, 25).
  return {{b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}, {b.x + b.w / 2, b.y + b.h / 2}};
}

ShapeUtils::ShapeUtils() {
  // Until replace is called, every type gets only the base defaults.
  for (auto type : registered_shape_types()) by_type_.emplace(std::string(type), std::make_unique<ShapeUtil>());
}

const ShapeUtil& ShapeUtils::of(std::string_view type) const {
  const auto it = by_type_.find(std::string(type));
  // An unknown type throws std::runtime_error rather than falling back to a default util.
  if (it == by_type_.end()) throw std::runtime_error("No shape util found for type \"" + std::string(type) + "\"");
  return *it->second;
}

void ShapeUtils::replace(std::string_view type, std::unique_ptr<ShapeUtil> util) {
  // operator[] inserts a new type, so replace can register an unlisted one; the old util is
  // destroyed, so references to it obtained from of() become invalid.
  by_type_[std::string(type)] = std::move(util);
}

void ShapeUtils::configure(std::string_view type, const Json& options) {
  const auto it = by_type_.find(std::string(type));
  if (it == by_type_.end()) throw std::runtime_error("No shape util found for type \"" + std::string(type) + "\"");
  // Unlike replace, this requires the type to be registered already.
  it->second->configure(options);
}

}  // namespace penvas
