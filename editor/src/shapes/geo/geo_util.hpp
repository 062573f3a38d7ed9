#pragma once

// The geometric shape: a w x h box (plus the height its label grew by),
// filled or hollow by its fill style.

#include "shapes/shape_util.hpp"

namespace penvas {

class GeoShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  // A hollow shape's label is hit before what shows through it.
  [[nodiscard]] bool hits_labels_first(const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<std::string> get_text(const ShapeRecord& shape) const override;
  // The grown height becomes part of the new height.
  [[nodiscard]] std::optional<ShapeRecord> on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;
};

}  // namespace penvas
