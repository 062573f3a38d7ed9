#pragma once

// The sticky note: a filled 200-unit square scaled by its `scale`, taller by
// the height its text grew by.

#include "shapes/shape_util.hpp"

namespace penvas {

class NoteShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool hits_labels_first(const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<std::string> get_text(const ShapeRecord& shape) const override;
};

}  // namespace penvas
