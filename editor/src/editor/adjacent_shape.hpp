#pragma once

// Which sibling Tab, Shift+Tab and the accelerator arrows move the selection
// to (Editor::select_adjacent_shape), for callers that must know beforehand.

#include "editor/editor.hpp"

#include <optional>
#include <string>

namespace penvas {

// The shape that select_adjacent_shape would select alone, if any.
[[nodiscard]] std::optional<std::string> adjacent_shape_id(Editor& editor, AdjacentShape which);

}  // namespace penvas
