#include "shapes/geo/geo_util.hpp"

#include "geometry/polygon2d.hpp"
#include "shapes/label_text.hpp"
#include "shapes/resize_box.hpp"

namespace penvas {

namespace {
const GeoProps& geo_props(const ShapeRecord& shape) { return std::get<GeoProps>(shape.props); }
}  // namespace

GeometryPtr GeoShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  const GeoProps& props = geo_props(shape);
  return std::make_shared<Rectangle2d>(Rect2d{0, 0, props.w, props.h + props.growY}, props.fill != "none");
}

bool GeoShapeUtil::hits_labels_first(const ShapeRecord& shape) const {
  const GeoProps& props = geo_props(shape);
  return props.fill == "none" && has_label_text(props.richText);
}

std::optional<std::string> GeoShapeUtil::get_text(const ShapeRecord& shape) const {
  return rich_text_to_plain_text(geo_props(shape).richText.value);
}

std::optional<ShapeRecord> GeoShapeUtil::on_resize(ShapeContext&, const ShapeRecord& initial, const ResizeInfo& info) const {
  const auto* before = std::get_if<GeoProps>(&initial.props);
  if (before == nullptr) return std::nullopt;
  ShapeRecord out = resized_by_box<GeoProps>(initial, info, before->w, before->h + before->growY);
  std::get<GeoProps>(out.props).growY = 0;
  return out;
}

std::span<const style::StyleProp> GeoShapeUtil::get_style_props() const {
  using P = style::Property;
  static constexpr std::array<style::StyleProp, 9> props{{{"geo", P::geo}, {"dash", P::dash}, {"labelColor", P::label_color}, {"color", P::color}, {"fill", P::fill}, {"size", P::size}, {"font", P::font}, {"align", P::horizontal_align}, {"verticalAlign", P::vertical_align}}};
  return props;
}

}  // namespace penvas
