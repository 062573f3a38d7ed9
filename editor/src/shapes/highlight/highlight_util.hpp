#pragma once

// The highlighter stroke: the freehand stroke's points and outline drawn
// twice in a translucent marker colour, once beneath every shape of its
// container (the underlay) and once in place, so that on a screenshot only
// the faint layer tints the pixels while on the canvas both show.

#include "shapes/shape_util.hpp"
#include "geometry/stroke_sample.hpp"
#include "styles/display_values.hpp"

#include <string>

namespace penvas {

class HighlightShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  static constexpr double kUnderlayOpacity = 0.82;
  static constexpr double kOverlayOpacity = 0.35;
  static constexpr std::size_t kMaxPointsPerShape = 600;

  [[nodiscard]] ShapeProps get_interpolated_props(const ShapeRecord& from, const ShapeRecord& to,
                                                  double t) const override;
  [[nodiscard]] DisplayValues get_default_display_values(const ShapeRecord& shape,
                                                         const DisplayContext& context) const override;
  // A filled circle for a single point, else the filled stroke outline.
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;
  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;
  [[nodiscard]] std::optional<std::string> to_background_svg(ShapeContext& editor, const ShapeRecord& shape,
                                                             const SvgRenderContext& context) const override;
  [[nodiscard]] std::optional<std::string> get_indicator_path(ShapeContext& editor, const ShapeRecord& shape,
                                                              double zoom) const override;
  [[nodiscard]] bool hide_resize_handles(const ShapeRecord& shape) const override { return is_dot(shape); }
  [[nodiscard]] bool hide_rotate_handle(const ShapeRecord& shape) const override { return is_dot(shape); }
  [[nodiscard]] bool hide_selection_bounds_fg(const ShapeRecord& shape) const override { return is_dot(shape); }

  // One segment holding a single point.
  [[nodiscard]] static bool is_dot(const ShapeRecord& shape);

 private:
  // The stroke's figure (path or dot) as one element, opacity given.
  [[nodiscard]] std::optional<std::string> figure(const ShapeRecord& shape, const SvgRenderContext& context,
                                                  double opacity) const;
  [[nodiscard]] double stroke_width(const ShapeRecord& shape) const;

  mutable StrokeWorkspace workspace_;
};

}  // namespace penvas
