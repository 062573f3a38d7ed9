#pragma once

#include "geometry/stroke_params.hpp"
#include "geometry/stroke_sample.hpp"

#include <span>

namespace penvas {

// Gives every sample its half-width from pressure, thinning, easing and
// tapers (assignSampleRadii). Rewrites `radius`, and `pressure` for short
// strokes with real pressure.
void assign_sample_radii(std::span<StrokeSample> samples, const StrokeParams& params);

}  // namespace penvas
