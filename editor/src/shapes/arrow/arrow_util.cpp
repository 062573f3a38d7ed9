#include "shapes/arrow/arrow_util.hpp"

#include "geometry/polygon2d.hpp"
#include "shapes/label_text.hpp"

namespace penvas {

namespace {
const ArrowProps& arrow_props(const ShapeRecord& shape) { return std::get<ArrowProps>(shape.props); }
}  // namespace

GeometryPtr ArrowShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  const ArrowProps& props = arrow_props(shape);
  return std::make_shared<Polyline2d>(std::vector<Vec2>{{props.start.x, props.start.y}, {props.end.x, props.end.y}});
}

bool ArrowShapeUtil::hits_labels_first(const ShapeRecord& shape) const {
  return has_label_text(arrow_props(shape).richText);
}

std::optional<std::string> ArrowShapeUtil::get_text(const ShapeRecord& shape) const {
  return rich_text_to_plain_text(arrow_props(shape).richText.value);
}

std::span<const style::StyleProp> ArrowShapeUtil::get_style_props() const {
  using P = style::Property;
  static constexpr std::array<style::StyleProp, 9> props{{{"kind", P::arrow_kind}, {"labelColor", P::label_color}, {"color", P::color}, {"fill", P::fill}, {"dash", P::dash}, {"size", P::size}, {"arrowheadStart", P::arrowhead_start}, {"arrowheadEnd", P::arrowhead_end}, {"font", P::font}}};
  return props;
}

}  // namespace penvas
