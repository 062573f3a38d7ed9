#pragma once

// Snapping a dragged shape handle (a line's vertex): first to the nearest
// snap point within reach, else to the nearest point of an outline within
// reach. Other shapes offer their handle snap points and their outlines; the
// dragged shape offers its other vertices and the path through them, except
// the two neighbours of the dragged one and the segments touching it (they
// move with it, so snapping to them would only pull the path straight). The
// winner shows as a point indicator.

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
