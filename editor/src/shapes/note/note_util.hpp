#pragma once

// The sticky note: a filled 200-unit square scaled by its `scale`, taller by
// the height its text grew by.

#include "shapes/shape_util.hpp"

namespace penvas {

class NoteShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] GeometryPtr get_geometry(Editor& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool hits_labels_first(const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<std::string> get_text(const ShapeRecord& shape) const override;
};

}  // namespace penvas
