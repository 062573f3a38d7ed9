#pragma once

// Snapping a dragged shape handle (a line's vertex): first to the nearest
// snap point within reach (the shape's own and those of the shapes it may
// snap to), else to the nearest point of an outline within reach. The winner
// shows as a point indicator.

#include "geometry/vec2.hpp"

#include <optional>

namespace penvas {

class Editor;
struct ShapeHandle;
struct ShapeRecord;

// The handle's point (shape space) moved onto what it snaps to, or nullopt
// (indicators cleared) when nothing is within reach.
[[nodiscard]] std::optional<Vec2> snap_handle(Editor& editor, const ShapeRecord& shape, const ShapeHandle& handle);

}  // namespace penvas
