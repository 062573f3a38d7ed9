#pragma once

// Lining up elbow arrows that share a shape: while the middle leg of one is
// dragged it snaps onto the parallel legs of the others.

#include "shapes/arrow/arrow_ends.hpp"

namespace penvas {

// The middle leg's coordinate `at` (x for a vertical leg, `vertical_leg`,
// else y; in the arrow's space), moved onto the nearest parallel leg of
// another elbow arrow bound to one of this arrow's shapes when within
// `reach` units of it.
[[nodiscard]] double snap_elbow_midpoint(ArrowWorld& world, const ShapeRecord& arrow, const ArrowEnds& ends,
                                         bool vertical_leg, double at, double reach);

}  // namespace penvas
