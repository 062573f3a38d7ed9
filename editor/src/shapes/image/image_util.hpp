#pragma once

// The image shape: an image asset drawn into a w x h box, optionally cropped
// (to a rectangle or a circle) and mirrored. On the canvas the markup names
// the asset and the page supplies the address it has for it; in exports the
// asset's source is written inline.

#include "shapes/shape_util.hpp"

namespace penvas {

class ImageShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  // Outside the circle of a round crop, or on a pixel the eye sees through.
  [[nodiscard]] bool excludes_point(ShapeContext& editor, const ShapeRecord& shape, Vec2 local) const override;
  [[nodiscard]] bool is_export_bounds_container(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool has_top_controls(const ShapeRecord&) const override { return true; }
  [[nodiscard]] std::optional<Json> create_shape_for_asset(const AssetRecord& asset) const override;
  [[nodiscard]] std::optional<PlainPicture> get_plain_picture(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool is_aspect_ratio_locked(const ShapeRecord&) const override { return true; }
  [[nodiscard]] std::optional<ShapeRecord> on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;
  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;
};

}  // namespace penvas
