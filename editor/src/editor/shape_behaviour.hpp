#pragma once

#include "store/records.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace penvas {

class Editor;

// How a shape is being drawn: on the canvas, or into an exported SVG.
struct SvgRenderContext {
  bool for_export = false;
  bool dark_mode = false;
  // The camera's zoom on the canvas (1 in exports), for details that stay a
  // constant size on screen.
  double zoom = 1;
  // Exports prefix every id they define ("export_3_") so that two exports
  // inlined into one page never clash.
  std::string export_prefix;
};

// A shape's drawing, in the shape's own space (the caller applies its page
// transform, opacity and clip).
struct ShapeSvg {
  std::string markup;
  // Drawn below every foreground layer (frames' fill).
  std::optional<std::string> background;
  // Definitions the markup refers to (patterns, gradients), each complete.
  std::vector<std::string> defs;
  // Font faces the markup uses, by face key ("penvas_draw", "penvas_draw_bold",
  // "penvas_mono_italic_bold"): the keys of the page's font asset table.
  std::vector<std::string> font_faces;
};

// Which handle a resize drags; `scale_shape` scales the whole selection.
enum class ResizeHandle { top, right, bottom, left, top_left, top_right, bottom_right, bottom_left };
enum class ResizeMode { resize_bounds, scale_shape };

// A resize in progress, relative to the shape as it was when it began.
struct ResizeInfo {
  ResizeHandle handle = ResizeHandle::bottom_right;
  ResizeMode mode = ResizeMode::resize_bounds;
  double scale_x = 1;
  double scale_y = 1;
  // Where the shape's origin lands (parent space) under the scale, before
  // any correction for flips or minimum sizes.
  double new_x = 0;
  double new_y = 0;
  // The shape's local bounds when the resize began.
  Box initial_bounds;
};

// What editing a shape changes: its rich text in place, its name through a
// heading field, or nothing (the shape is never edited as text).
enum class EditTarget { none, rich_text, name };

// What the editor's operations need to know about a shape type. The shape
// utils of each type fill this in; until a type's util exists the defaults
// below apply (sized types use their w and h; arrows and lines their points;
// freehand strokes and texts, whose geometry needs decoding or measuring,
// report an empty box at their origin).
class ShapeBehaviour {
 public:
  virtual ~ShapeBehaviour() = default;
  // The geometry's bounding box in the shape's own space.
  [[nodiscard]] virtual Box local_bounds(Editor& editor, const ShapeRecord& shape) const;
  // Whether a new shape of `child_type` created over this one becomes its child.
  [[nodiscard]] virtual bool can_receive_new_children(const ShapeRecord& shape, std::string_view child_type) const;
  // Whether children are drawn (and hit) only inside this shape's box.
  [[nodiscard]] virtual bool clips_children(const ShapeRecord& shape) const;
  // May replace a record about to be created or updated.
  [[nodiscard]] virtual std::optional<ShapeRecord> on_before_create(Editor&, const ShapeRecord&) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_before_update(Editor&, const ShapeRecord& /*previous*/,
                                                                    const ShapeRecord& /*next*/) const {
    return std::nullopt;
  }
  // Whether a double click or the text tool may start editing the shape.
  [[nodiscard]] virtual bool can_edit(const ShapeRecord&) const { return false; }
  // What an edit of the shape changes; only a type that has text answers
  // rich_text, so no other record is ever handed rich text to hold.
  [[nodiscard]] virtual EditTarget edit_target(const ShapeRecord&) const { return EditTarget::none; }
  // Called when editing of the shape ends (the shape as it is then).
  virtual void on_edit_end(Editor&, const ShapeRecord&) const {}
  // The shape resized from `initial` (its record when the resize began);
  // nullopt when the type cannot be resized or nothing changes.
  // Without a util of its own a geo shape follows the box rule; other types
  // answer nullopt and only move with the resize.
  [[nodiscard]] virtual std::optional<ShapeRecord> on_resize(Editor& editor, const ShapeRecord& initial,
                                                             const ResizeInfo& info) const;
  // Whether a resize keeps the shape's proportions whatever the handle.
  [[nodiscard]] virtual bool is_aspect_ratio_locked(const ShapeRecord&) const { return false; }
  // Whether resizing the shape resizes its children too (groups) rather
  // than carrying them along (frames).
  [[nodiscard]] virtual bool can_resize_children(const ShapeRecord& shape) const { return shape.type() == "group"; }
  // Shapes dragged by their own vertex handles (arrows, lines) show no
  // resize or rotate handles when they are the only selected shape.
  [[nodiscard]] virtual bool hide_resize_handles(const ShapeRecord& shape) const {
    return shape.type() == "arrow" || shape.type() == "line";
  }
  [[nodiscard]] virtual bool hide_rotate_handle(const ShapeRecord& shape) const {
    return shape.type() == "arrow" || shape.type() == "line";
  }
  // Nothing to draw (an empty text that is not being edited, an unknown
  // type) answers nullopt.
  [[nodiscard]] virtual std::optional<ShapeSvg> to_svg(Editor&, const ShapeRecord&, const SvgRenderContext&) const {
    return std::nullopt;
  }
};

class ShapeBehaviours {
 public:
  ShapeBehaviours();
  // Fails with "No shape util found for type "<type>"" for an unregistered type.
  [[nodiscard]] const ShapeBehaviour& of(std::string_view type) const;
  void replace(std::string_view type, std::unique_ptr<ShapeBehaviour> behaviour);

 private:
  std::unordered_map<std::string, std::unique_ptr<ShapeBehaviour>> by_type_;
};

}  // namespace penvas
