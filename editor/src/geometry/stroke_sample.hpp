#pragma once

#include "geometry/ink_point.hpp"
#include "geometry/vec2.hpp"

#include <vector>

namespace penvas {

// One smoothed, thinned point of a stroke.
struct StrokeSample {
  Vec2 point;            // smoothed position
  PressurePoint input;   // the raw input point it came from
  double pressure = 0.5; // 0.5 when pressure is simulated, else the input's z
  Vec2 vector;           // unit(previous point - point): points back along the stroke
  double distance = 0;   // from the previous sample's point
  double running_length = 0;
  double radius = 1;     // half-width, set by assign_sample_radii
};

struct OutlineSides {
  std::vector<Vec2> left;
  std::vector<Vec2> right;

  void clear() {
    left.clear();
    right.clear();
  }
};

// Buffers the stroke pipeline reuses between calls so that redrawing a stroke
// on every pointer move does not allocate once capacities have grown. Owned by
// the caller; results returned as spans stay valid until the next call that
// takes the same workspace.
struct StrokeWorkspace {
  std::vector<PressurePoint> points;
  std::vector<StrokeSample> samples;
  OutlineSides sides;
  std::vector<Vec2> outline;
  std::vector<StrokeSample> piece;
};

}  // namespace penvas
