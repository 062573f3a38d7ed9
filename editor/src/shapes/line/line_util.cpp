#include "shapes/line/line_util.hpp"

#include "geometry/polygon2d.hpp"

#include <array>
#include <algorithm>

namespace penvas {

GeometryPtr LineShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  const LineProps& props = std::get<LineProps>(shape.props);
  std::vector<const LinePoint*> ordered;
  for (const auto& [key, point] : props.points) ordered.push_back(&point);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const LinePoint* a, const LinePoint* b) { return a->index < b->index; });
  std::vector<Vec2> points;
  points.reserve(ordered.size());
  for (const LinePoint* p : ordered) points.push_back({p->x, p->y});
  return std::make_shared<Polyline2d>(std::move(points));
}

std::span<const style::StyleProp> LineShapeUtil::get_style_props() const {
  using P = style::Property;
  static constexpr std::array<style::StyleProp, 4> props{{{"color", P::color}, {"dash", P::dash}, {"size", P::size}, {"spline", P::spline}}};
  return props;
}

}  // namespace penvas
