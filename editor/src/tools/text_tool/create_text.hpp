#pragma once

// Making a new, empty text where the user points.

#include <optional>
#include <string>

#include "geometry/spaces.hpp"

namespace penvas {

class Editor;

enum class TextPlacement {
  // The point is the box's vertical middle, and its left edge, centre or
  // right edge by the text's alignment: the text tool's click.
  aligned_on_point,
  // The point is the box's top-left corner: a double click on the canvas.
  top_left,
};

struct NewText {
  PagePoint point;
  TextPlacement placement = TextPlacement::aligned_on_point;
  // A wrapping width (auto size off); without it the text sizes itself.
  std::optional<double> fixed_width;
  std::optional<std::string> id;
};

// Creates the text (inside the caller's history mark) and selects it;
// answers its id, or nullopt when the page cannot take another shape.
std::optional<std::string> create_text(Editor& editor, const NewText& text);

}  // namespace penvas
