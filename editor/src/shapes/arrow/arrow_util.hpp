#pragma once

// The arrow: a body from its start to its end (straight, an arc through its
// bend, or an elbow route), heads at either end and an optional label. Its
// ends may be bound to other shapes and follow them. It is shaped by its own
// handles, so it shows no resize or rotate handles of the box.

#include "shapes/shape_util.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace penvas {

class ArrowShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  [[nodiscard]] ShapeProps get_interpolated_props(const ShapeRecord& from, const ShapeRecord& to,
                                                  double t) const override;
  [[nodiscard]] DisplayValues get_default_display_values(const ShapeRecord& shape,
                                                         const DisplayContext& context) const override;

  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool hits_labels_first(const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<std::string> get_text(const ShapeRecord& shape) const override;

  [[nodiscard]] bool can_bind(const ShapeRecord&, std::string_view) const override { return false; }
  [[nodiscard]] bool can_edit(const ShapeRecord&) const override { return true; }
  [[nodiscard]] EditTarget edit_target(const ShapeRecord&) const override { return EditTarget::label; }
  [[nodiscard]] bool can_snap(const ShapeRecord&) const override { return false; }
  [[nodiscard]] bool hide_resize_handles(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool hide_rotate_handle(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool hide_selection_bounds_bg(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool hide_selection_bounds_fg(const ShapeRecord&) const override { return true; }

  [[nodiscard]] std::vector<ShapeHandle> get_handles(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_handle_drag(ShapeContext& editor, const ShapeRecord& shape,
                                                          const HandleDrag& drag) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_double_click_handle(ShapeContext& editor, const ShapeRecord& shape,
                                                                  const ShapeHandle& handle) const override;
  // An empty label starts out at its default place on the body.
  void on_edit_start(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_before_update(ShapeContext& editor, const ShapeRecord& previous,
                                                            const ShapeRecord& next) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_translate_start(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_translate(ShapeContext& editor, const ShapeRecord& initial,
                                                        const ShapeRecord& current) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_resize_start(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;
  [[nodiscard]] std::optional<ShapeRecord> on_bound_shape_changed(ShapeContext& editor, const ShapeRecord& shape,
                                                                  const ShapeRecord& target) const override;

  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;
  [[nodiscard]] std::optional<std::string> get_indicator_path(ShapeContext& editor, const ShapeRecord& shape,
                                                              double zoom) const override;

 private:
  // Where the ends of an arrow moved on its own were on the page when the
  // move began, by arrow id and terminal.
  struct Remembered {
    std::optional<Vec2> start;
    std::optional<Vec2> end;
  };
  mutable std::unordered_map<std::string, Remembered> translating_;
  // The bindings of arrows being resized as they were when the resize began,
  // so that a flip mirrors the anchors once, not on every move.
  mutable std::unordered_map<std::string, std::vector<BindingRecord>> resizing_;
};

// The arrow with its bound ends' props set to where the body now ends, so
// that the record changes whenever its drawing does and an end let go of
// stays where it was drawn.
[[nodiscard]] std::optional<ShapeRecord> arrow_with_current_ends(ShapeContext& editor, const ShapeRecord& arrow);

}  // namespace penvas
