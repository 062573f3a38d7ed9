#pragma once

// The step marker: a filled circle in its colour holding its number in
// white, with a thin outline so that it reads on any screenshot. Markers
// number themselves in creation order on their page: a new or pasted one
// comes after every marker already there, and the numbers close up when one
// goes (the editor renumbers through `renumbered`).

#include "shapes/shape_util.hpp"

namespace penvas {

// The circle's diameter (page units) for a size style.
[[nodiscard]] double counter_diameter(std::string_view size);

class CounterShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool can_resize(const ShapeRecord&) const override { return false; }
  [[nodiscard]] bool hide_resize_handles(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool hide_rotate_handle(const ShapeRecord&) const override { return true; }
  [[nodiscard]] std::optional<std::string> get_text(const ShapeRecord& shape) const override;
  [[nodiscard]] std::vector<std::string> get_font_faces(const ShapeRecord&) const override { return {"penvas_sans_bold"}; }

  // Places the marker after every marker on its page, keeping the order of
  // markers created together (a paste).
  [[nodiscard]] std::optional<ShapeRecord> on_before_create(ShapeContext& editor, const ShapeRecord& shape) const override;

  [[nodiscard]] bool is_numbered_on_page() const override { return true; }
  [[nodiscard]] std::vector<ShapeRecord> renumbered(const std::vector<const ShapeRecord*>& on_page) const override;

  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;
};

}  // namespace penvas
