#pragma once

#include "geometry/ink_point.hpp"
#include "geometry/stroke_params.hpp"
#include "geometry/stroke_sample.hpp"

#include <span>
#include <vector>

namespace penvas {

// Joins both sides and both end caps into one closed polygon
// (buildCappedOutline). Samples must have radii. `sides` is scratch space.
// `out` is replaced; it stays empty for no samples or size <= 0.
void build_capped_outline(std::span<const StrokeSample> samples, const StrokeParams& params,
                          OutlineSides& sides, std::vector<Vec2>& out);

// Samples, radii, capped polygon, all with the same params (strokeOutline).
// The result lives in `workspace.outline`.
std::span<const Vec2> stroke_outline(std::span<const InkPoint> points, const StrokeParams& params,
                                     StrokeWorkspace& workspace);

[[nodiscard]] std::vector<Vec2> stroke_outline(std::span<const InkPoint> points,
                                               const StrokeParams& params);

}  // namespace penvas
