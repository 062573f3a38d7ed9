#pragma once

// Moving an arrow's label along its body with the pointer: where the label
// is, whether a point is on it, and the label position a drag leads to.

#include "shapes/shape_context.hpp"
#include "store/records.hpp"

namespace penvas {

// Whether the point (arrow space) lies on the arrow's drawn label.
[[nodiscard]] bool arrow_label_contains(ShapeContext& editor, const ShapeRecord& arrow, Vec2 local);
// The fraction of the body the label's centre sits at, as drawn.
[[nodiscard]] double arrow_label_fraction(ShapeContext& editor, const ShapeRecord& arrow);
// The fraction of the body nearest to the point (arrow space).
[[nodiscard]] double arrow_body_fraction_at(ShapeContext& editor, const ShapeRecord& arrow, Vec2 local);
// The label position for the pointer at `local` (arrow space), grabbed
// `grab_offset` along from its nearest body point: back at the default
// place when within `snap_distance` (arrow units) of it, and never over a
// head.
[[nodiscard]] double dragged_label_position(ShapeContext& editor, const ShapeRecord& arrow, Vec2 local,
                                            double grab_offset, double snap_distance);

}  // namespace penvas
