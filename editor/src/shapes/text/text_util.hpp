#pragma once

// The text shape: measured through the host as the same markup it draws, at
// the font size of its size style, enlarged by its `scale`.

#include "shapes/shape_util.hpp"
#include "penvas/host.hpp"

#include <string>
#include <unordered_map>

namespace penvas {

struct TextProps;

class TextShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool side_handles_set_width(const ShapeRecord&) const override { return true; }
  [[nodiscard]] std::optional<std::string> get_text(const ShapeRecord& shape) const override;
  [[nodiscard]] std::vector<std::string> get_font_faces(const ShapeRecord& shape) const override;
  void on_fonts_loaded() const override { clear_measurements(); }
  [[nodiscard]] std::optional<ShapeRecord> on_before_update(ShapeContext& editor, const ShapeRecord& previous,
                                                            const ShapeRecord& next) const override;
  [[nodiscard]] bool can_edit(const ShapeRecord& shape) const override { return !shape.isLocked; }
  [[nodiscard]] EditTarget edit_target(const ShapeRecord&) const override { return EditTarget::rich_text; }
  void on_edit_end(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool is_aspect_ratio_locked(const ShapeRecord&) const override { return true; }
  [[nodiscard]] std::optional<ShapeRecord> on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;
  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;

  // The text's size at scale 1 (its minimum dimensions), remembered per shape
  // until its props change.
  [[nodiscard]] MeasuredSize min_dimensions(ShapeContext& editor, const std::string& id, const TextProps& props) const;
  // Forgets every measurement (a font finished loading).
  void clear_measurements() const { measured_.clear(); }

 private:
  struct Measured;
  mutable std::unordered_map<std::string, std::shared_ptr<const Measured>> measured_;
};

}  // namespace penvas
