#pragma once

// The resize and rotate handles around the selection: which of them show,
// where they can be grabbed and which cursor each one shows. Sizes are screen
// pixels, so the handles keep their size on screen at every zoom.

#include "editor/selection_box.hpp"
#include "shapes/shape_util.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace penvas {

class Editor;

enum class SelectionHandle {
  top_left,
  top,
  top_right,
  right,
  bottom_right,
  bottom,
  bottom_left,
  left,
  top_left_rotate,
  top_right_rotate,
  bottom_right_rotate,
  bottom_left_rotate,
  // The one rotate handle a coarse pointer gets, away from the box.
  mobile_rotate,
};

[[nodiscard]] std::string_view to_string(SelectionHandle handle);
[[nodiscard]] std::optional<SelectionHandle> selection_handle_from_string(std::string_view name);
[[nodiscard]] bool is_rotate_handle(SelectionHandle handle);
// The resize handle a resize handle stands for (corners of rotate handles
// map to their corner).
[[nodiscard]] ResizeHandle resize_handle_of(SelectionHandle handle);
[[nodiscard]] std::optional<ResizeHandle> resize_handle_from_string(std::string_view name);
[[nodiscard]] std::string_view to_string(ResizeHandle handle);
// Where a resize handle sits on the box, as fractions of its width and height.
[[nodiscard]] PagePoint handle_fraction(ResizeHandle handle);
// The cursor a handle shows before the selection's rotation turns it.
[[nodiscard]] std::string_view handle_cursor(SelectionHandle handle);

// A shape handle of the lone selected shape as the canvas draws it.
struct ShownShapeHandle {
  std::string id;
  ShapeHandle::Kind kind = ShapeHandle::Kind::vertex;
  PagePoint point;
};

struct SelectionControls {
  RotatedBox box;
  // Whether the outline of the box is drawn.
  bool show_box = true;
  // The handles that show and can be grabbed, resize handles first.
  std::vector<SelectionHandle> handles;
  // The mobile rotate handle's centre, relative to the box's top-left corner
  // in the box's frame, when it shows.
  std::optional<PagePoint> mobile_rotate;
  // The lone selected shape's own handles (a line's points), page space.
  std::vector<ShownShapeHandle> shape_handles;
};

// What the select tool shows around the selection now; nullopt when it shows
// nothing (no selection, another tool, a text being edited).
[[nodiscard]] std::optional<SelectionControls> selection_controls(Editor& editor);

// The handle under a page point, from the controls that show.
[[nodiscard]] std::optional<SelectionHandle> selection_handle_at(Editor& editor, PagePoint point);

}  // namespace penvas
