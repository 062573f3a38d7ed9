#pragma once

// What the canvas shows while a drag snaps: lines through points that now sit
// on one vertical or horizontal line, and runs of equal gaps between boxes.
// Page space; the editor keeps the latest set until the drag updates again.

#include "geometry/spaces.hpp"

#include <array>
#include <string>
#include <vector>

namespace penvas {

struct SnapPointsIndicator {
  std::string id;
  // On one vertical or one horizontal line, sorted along it.
  std::vector<PagePoint> points;
  friend bool operator==(const SnapPointsIndicator&, const SnapPointsIndicator&) = default;
};

enum class GapDirection { horizontal, vertical };

// The space between two facing edges: for a horizontal gap the right edge of
// the box on the left and the left edge of the box on the right.
struct SnapGap {
  std::array<PagePoint, 2> start_edge;
  std::array<PagePoint, 2> end_edge;
  friend bool operator==(const SnapGap&, const SnapGap&) = default;
};

struct SnapGapsIndicator {
  std::string id;
  GapDirection direction = GapDirection::horizontal;
  std::vector<SnapGap> gaps;
  friend bool operator==(const SnapGapsIndicator&, const SnapGapsIndicator&) = default;
};

struct SnapIndicators {
  std::vector<SnapPointsIndicator> points;
  std::vector<SnapGapsIndicator> gaps;
  [[nodiscard]] bool empty() const { return points.empty() && gaps.empty(); }
  friend bool operator==(const SnapIndicators&, const SnapIndicators&) = default;
};

}  // namespace penvas
