#pragma once

// The geometric shape: one of the geo kinds' outlines in a w × (h + growY)
// box, filled or hollow by its fill style, with an optional label that the
// shape grows to fit.

#include "penvas/host.hpp"
#include "shapes/geo/geo_outline.hpp"
#include "shapes/shape_util.hpp"

#include <memory>
#include <string>
#include <unordered_map>

namespace penvas {

struct GeoProps;

class GeoShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  // The outline as drawn, plus the label's box (marked as a label) when there
  // is text.
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  // A hollow shape's label is hit before what shows through it.
  [[nodiscard]] bool hits_labels_first(const ShapeRecord& shape) const override;
  [[nodiscard]] std::vector<Vec2> get_handle_snap_points(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<std::string> get_text(const ShapeRecord& shape) const override;
  [[nodiscard]] std::vector<std::string> get_font_faces(const ShapeRecord& shape) const override;
  [[nodiscard]] bool can_edit(const ShapeRecord& shape) const override { return !shape.isLocked; }
  [[nodiscard]] EditTarget edit_target(const ShapeRecord&) const override { return EditTarget::label; }
  void on_fonts_loaded() const override { measured_.clear(); }
  [[nodiscard]] DisplayValues get_default_display_values(const ShapeRecord& shape,
                                                         const DisplayContext& context) const override;

  // Sizes the shape to its label.
  [[nodiscard]] std::optional<ShapeRecord> on_before_create(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_before_update(ShapeContext& editor, const ShapeRecord& previous,
                                                            const ShapeRecord& next) const override;
  // With Alt, a rectangle becomes a check box and back; otherwise the label
  // is edited.
  [[nodiscard]] std::optional<ShapeRecord> on_double_click(ShapeContext& editor, const ShapeRecord& shape) const override;
  // The grown height becomes part of the new height; a label keeps the shape
  // from shrinking below it.
  [[nodiscard]] std::optional<ShapeRecord> on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;

  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;
  [[nodiscard]] std::optional<std::string> get_indicator_path(ShapeContext& editor, const ShapeRecord& shape,
                                                              double zoom) const override;

  // The label's size (padding included, unscaled) laid out at `width`
  // (unscaled); zero without text. Remembered per shape until its label,
  // font, size or width changes.
  [[nodiscard]] MeasuredSize label_size(ShapeContext& editor, const ShapeRecord& shape, double width) const;

 private:
  [[nodiscard]] PathBuilder outline(const ShapeRecord& shape) const;

  struct Measured;
  mutable std::unordered_map<std::string, std::shared_ptr<const Measured>> measured_;
};

}  // namespace penvas
