#pragma once

// The freehand stroke: decoded points turned into ink by the stroke outline
// pipeline, in every dash style, with its geometry for bounds and its
// selection indicator.

#include "shapes/shape_util.hpp"
#include "geometry/stroke_sample.hpp"
#include "styles/display_values.hpp"

#include <memory>
#include <string>
#include <unordered_map>

namespace penvas {

class DrawShapeUtil final : public ShapeUtil {
 public:
  // `custom_stroke_widths`: the configuration's widths by size, which win
  // over the theme's (drawing, exports and bounds alike).
  explicit DrawShapeUtil(std::optional<StrokeWidthTable> custom_stroke_widths = std::nullopt);

  [[nodiscard]] Box local_bounds(Editor& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool can_receive_new_children(const ShapeRecord&, std::string_view) const override { return false; }
  [[nodiscard]] bool clips_children(const ShapeRecord&) const override { return false; }
  [[nodiscard]] std::optional<ShapeRecord> on_resize(Editor& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;
  [[nodiscard]] std::optional<ShapeSvg> to_svg(Editor& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;

  // The display values (defaults overlaid by the configured ones).
  [[nodiscard]] DisplayValues display_values(const ShapeRecord& shape, bool dark_mode) const;
  // The selection and hover outline's path data at `zoom`.
  [[nodiscard]] std::string indicator_path(const ShapeRecord& shape, double zoom) const;

 private:
  struct Geometry;
  [[nodiscard]] std::shared_ptr<const Geometry> geometry(const ShapeRecord& shape) const;

  DisplayValueHooks<DrawProps> hooks_;
  mutable std::unordered_map<std::string, std::shared_ptr<const Geometry>> geometry_;
  mutable StrokeWorkspace workspace_;
};

}  // namespace penvas
