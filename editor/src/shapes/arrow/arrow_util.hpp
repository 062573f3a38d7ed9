#pragma once

// The arrow: an open line from its start to its end. It is dragged by its
// own end handles, so it shows no resize or rotate handles of the box.

#include "shapes/shape_util.hpp"

namespace penvas {

class ArrowShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool hits_labels_first(const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<std::string> get_text(const ShapeRecord& shape) const override;
  [[nodiscard]] bool hide_resize_handles(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool hide_rotate_handle(const ShapeRecord&) const override { return true; }
};

}  // namespace penvas
