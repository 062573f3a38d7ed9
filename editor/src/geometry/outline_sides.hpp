#pragma once

#include "geometry/stroke_params.hpp"
#include "geometry/stroke_sample.hpp"

#include <numbers>
#include <span>

namespace penvas {

// Half a turn and a hair more, so that caps and corner fans overlap at their
// seam instead of leaving a sliver.
inline constexpr double kSeamHalfTurn = std::numbers::pi + 0.0001;

// Walks samples (with radii) and produces the stroke's left and right side
// lines (traceOutlineSides). Both sides stay empty for no samples or size <= 0.
void trace_outline_sides(std::span<const StrokeSample> samples, const StrokeParams& params,
                         OutlineSides& out);

}  // namespace penvas
