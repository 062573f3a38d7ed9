#pragma once

#include "geometry/ink_point.hpp"
#include "geometry/stroke_params.hpp"
#include "geometry/stroke_sample.hpp"

#include <span>
#include <string>

namespace penvas {

// The hand-drawn ink of a draw shape (buildPartitionedOutline): the stroke is
// cut where it turns back sharply or bunches up at a corner, and every piece
// becomes its own closed sub-path with circular end caps; filled with the
// nonzero rule, the overlapping pieces read as one stroke. Appends to `out`.
// Throws std::invalid_argument when params ask for tapers, cap easings or flat
// caps, which this outline cannot draw.
void build_partitioned_outline(std::span<const InkPoint> points, const StrokeParams& params,
                               StrokeWorkspace& workspace, std::string& out);

[[nodiscard]] std::string build_partitioned_outline(std::span<const InkPoint> points,
                                                    const StrokeParams& params);

}  // namespace penvas
