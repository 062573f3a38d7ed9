#pragma once

// The stroke every outline measurement draws: a looping scribble of 600
// points sampled about 3 units apart, like a mouse at a steady pace, with a
// real-pressure curve for the pen cases. 600 points is where the draw tool
// splits a stroke, so it is the worst case per pointer move.

#include "geometry/stroke_samples.hpp"

#include <cmath>
#include <vector>

namespace penvas::bench {

inline constexpr int kStrokePoints = 600;
// Extra-large ink: display stroke width 10, plus one.
inline constexpr double kStrokeSize = 11;

inline std::vector<InkPoint> scribble() {
  std::vector<InkPoint> pts;
  pts.reserve(kStrokePoints);
  for (int i = 0; i < kStrokePoints; ++i) {
    const double t = i * 0.04;
    pts.push_back({3 * i * 0.4 + 60 * std::sin(t), 80 * std::cos(t * 0.7) + 15 * std::sin(t * 3.1),
                   0.4 + 0.3 * std::sin(t * 0.5)});
  }
  return pts;
}

}  // namespace penvas::bench
