/*
 * Declares the line type's util. It overrides the base ShapeUtil hooks for styles, default display
 * values, geometry, handle snapping, handles and their drags, creation, resize, drawing and the
 * selection outline, and keeps the base defaults for every other hook.
 */
#pragma once

// The line: an open path through its points in index order (straight or a
// smooth curve), dragged by its own vertex handles and the create handles
// between them rather than by the box's.

#include "shapes/shape_util.hpp"

namespace penvas {

class LineShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  [[nodiscard]] DisplayValues get_default_display_values(const ShapeRecord& shape,
                                                         const DisplayContext& context) const override;
  // Both are overridden, so the base w × h box and its empty snap list never apply to lines.
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::vector<Vec2> get_handle_snap_points(ShapeContext& editor, const ShapeRecord& shape) const override;
  // All four hide answers are true whatever the record holds, so a selected line shows no resize
  // or rotate handles and no selection box fill or outline; get_handles and on_handle_drag take
  // their place.
  [[nodiscard]] bool hide_resize_handles(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool hide_rotate_handle(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool hide_selection_bounds_bg(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool hide_selection_bounds_fg(const ShapeRecord&) const override { return true; }

  [[nodiscard]] std::vector<ShapeHandle> get_handles(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_handle_drag(ShapeContext& editor, const ShapeRecord& shape,
                                                          const HandleDrag& drag) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_before_create(ShapeContext& editor, const ShapeRecord& shape) const override;
  // Replaces the base hook, which returns nullopt and so only carries the shape along with the
  // resize.
  [[nodiscard]] std::optional<ShapeRecord> on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;

  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;
  // Overriding this replaces the default outline, which draws the geometry's bounds.
  [[nodiscard]] std::optional<std::string> get_indicator_path(ShapeContext& editor, const ShapeRecord& shape,
                                                              double zoom) const override;
};

}  // namespace penvas
