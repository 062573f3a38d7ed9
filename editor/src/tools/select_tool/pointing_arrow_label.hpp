#pragma once

// Pressed on an arrow's label: a drag slides the label along the body (a
// drag with the accelerator key held at the press draws a selection box
// instead), a click on an arrow that was already selected edits the label.

#include "input/state_node.hpp"

#include <string>

namespace penvas {

class Editor;
struct ShapeRecord;

// Whether a press at the page point on `shape` lands on an arrow's label.
[[nodiscard]] bool pressed_arrow_label(Editor& editor, const ShapeRecord& shape, PagePoint point);

}  // namespace penvas
