#pragma once

// The frame: a box that owns and clips the shapes drawn into it, with a name
// heading outside its bounds. The heading keeps a constant size on screen, so
// its layout depends on the zoom.

#include "shapes/shape_util.hpp"

#include <string>
#include <unordered_map>

namespace penvas {

struct FrameProps;

// The heading's label rectangle in the frame's space.
struct FrameHeading {
  int side = 0;  // 0 above the top edge, 1 left, 2 below the bottom, 3 right
  Box label;
  std::string text;  // the name, or "Frame" for an empty or blank name
};

class FrameShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] bool is_frame_like(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool hits_labels_first(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool provides_background_for_children(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool is_export_bounds_container(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool can_receive_new_children_of_type(const ShapeRecord& shape, std::string_view) const override {
    return !shape.isLocked;
  }
  // What it holds moves along with it.
  [[nodiscard]] bool can_resize_children(const ShapeRecord&) const override { return false; }
  [[nodiscard]] std::optional<std::vector<Vec2>> get_clip_path(ShapeContext& editor, const ShapeRecord& shape) const override;
  [[nodiscard]] std::optional<std::string> get_text(const ShapeRecord& shape) const override;
  // Editing a frame is renaming it through its heading.
  [[nodiscard]] bool can_edit(const ShapeRecord& shape) const override { return !shape.isLocked; }
  [[nodiscard]] EditTarget edit_target(const ShapeRecord&) const override { return EditTarget::name; }
  [[nodiscard]] std::optional<ShapeRecord> on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;
  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;

  // The heading's placement at `zoom` for a frame whose page rotation is
  // `page_rotation`.
  // The heading is the frame's label: a press on it is a press on the frame.
  [[nodiscard]] std::optional<Box> get_screen_label_bounds(ShapeContext& editor, const ShapeRecord& shape,
                                                           double zoom) const override;
  [[nodiscard]] FrameHeading heading(ShapeContext& editor, const ShapeRecord& shape, double page_rotation,
                                     double zoom) const;

 private:
  // The heading text's width at 12 px, per text.
  [[nodiscard]] double heading_text_width(ShapeContext& editor, const std::string& text) const;
  mutable std::unordered_map<std::string, double> text_widths_;
};

// "Frame" for an empty or blank name.
[[nodiscard]] std::string frame_heading_text(const std::string& name);

}  // namespace penvas
