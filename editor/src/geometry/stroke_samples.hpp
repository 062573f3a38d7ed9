#pragma once

#include "geometry/ink_point.hpp"
#include "geometry/stroke_params.hpp"
#include "geometry/stroke_sample.hpp"

#include <span>
#include <vector>

namespace penvas {

// Smooths and thins raw points into stroke samples (computeStrokeSamples).
// The result lives in `workspace.samples`; an empty input gives no samples.
// Points with a non-finite coordinate are ignored: one bad event must not
// poison the whole outline with NaN.
std::span<StrokeSample> compute_stroke_samples(std::span<const InkPoint> points,
                                               const StrokeParams& params,
                                               StrokeWorkspace& workspace);

[[nodiscard]] std::vector<StrokeSample> compute_stroke_samples(std::span<const InkPoint> points,
                                                               const StrokeParams& params);

}  // namespace penvas
