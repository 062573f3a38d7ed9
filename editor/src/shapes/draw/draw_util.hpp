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
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  // {"displayValues": {"strokeWidth": {"s": 2, "m": 7, ...}}}: widths by
  // size that win over the theme's (drawing, exports and geometry alike).
  void configure(const Json& options) override;

  // A filled circle for a dot or a short stroke, else the stroke samples'
  // line (a polygon when closed, filled when the stroke has a fill).
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;
  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;
  [[nodiscard]] std::optional<std::string> get_indicator_path(ShapeContext& editor, const ShapeRecord& shape,
                                                              double zoom) const override;
  [[nodiscard]] DisplayValues get_default_display_values(const ShapeRecord& shape,
                                                         const DisplayContext& context) const override;
  [[nodiscard]] DisplayValues get_custom_display_values(const ShapeRecord& shape,
                                                        const DisplayContext& context) const override;
  [[nodiscard]] double expand_selection_outline_px(const ShapeRecord& shape) const override;
  // A dot has nothing to resize or turn, and no box worth outlining.
  [[nodiscard]] bool hide_resize_handles(const ShapeRecord& shape) const override { return is_dot(shape); }
  [[nodiscard]] bool hide_rotate_handle(const ShapeRecord& shape) const override { return is_dot(shape); }
  [[nodiscard]] bool hide_selection_bounds_fg(const ShapeRecord& shape) const override { return is_dot(shape); }

  using ShapeUtil::display_values;
  [[nodiscard]] DisplayValues display_values(const ShapeRecord& shape, bool dark_mode) const;
  // The selection and hover outline's path data at `zoom`.
  [[nodiscard]] std::string indicator_path(const ShapeRecord& shape, double zoom) const;
  // One segment holding a single point: what a click without a drag leaves.
  [[nodiscard]] static bool is_dot(const ShapeRecord& shape);

 private:
  std::optional<StrokeWidthTable> stroke_widths_;
  mutable StrokeWorkspace workspace_;
};

}  // namespace penvas
