#pragma once

// The routing problem between two elbow ends: their boxes, the usable edge
// of each side, the gaps and middle lines between them. The routes are
// built in a frame where the first end leaves to the right; `OrthoMap` turns
// the problem into that frame and the route back.

#include "shapes/arrow/elbow/elbow_route.hpp"

#include <array>
#include <optional>

namespace penvas::elbow {

enum Side { top = 0, right = 1, bottom = 2, left = 3 };

struct Box {
  double min_x = 0;
  double min_y = 0;
  double max_x = 0;
  double max_y = 0;
  [[nodiscard]] double width() const { return max_x - min_x; }
  [[nodiscard]] double height() const { return max_y - min_y; }
  [[nodiscard]] bool contains(Vec2 p) const { return p.x >= min_x && p.x <= max_x && p.y >= min_y && p.y <= max_y; }
  [[nodiscard]] Box grown(double by) const { return {min_x - by, min_y - by, max_x + by, max_y + by}; }
  [[nodiscard]] Box united(const Box& o) const;
  [[nodiscard]] double side(Side s) const;
};

struct Range {
  double low = 0;
  double high = 0;
  [[nodiscard]] bool contains(double v) const { return v >= low && v <= high; }
};

struct Edge {
  double value = 0;
  std::optional<double> expanded;
  Range cross;
  double cross_target = 0;
  bool is_partial = false;
  // `expanded` when there is one, else `value`.
  [[nodiscard]] double exp_or_value() const { return expanded.value_or(value); }
};

struct End {
  ElbowEnd spec;
  Box original;
  Box expanded;
  std::array<std::optional<Edge>, 4> edges;
};

struct Problem {
  End a;
  End b;
  Box common_original;
  Box common_expanded;
  double gap_x = 0;
  double gap_y = 0;
  std::optional<double> mid_x;
  std::optional<double> mid_y;
  Vec2 bias{1, 1};
  double expand = 0;
};

// A quarter-turn or flip: x' = xx·x + xy·y, y' = yx·x + yy·y.
struct OrthoMap {
  int xx = 1;
  int xy = 0;
  int yx = 0;
  int yy = 1;
  [[nodiscard]] Vec2 apply(Vec2 p) const { return {xx * p.x + xy * p.y, yx * p.x + yy * p.y}; }
  // This map after `first`.
  [[nodiscard]] OrthoMap after(const OrthoMap& first) const {
    return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, yx * first.xx + yy * first.yx,
            yx * first.xy + yy * first.yy};
  }
  [[nodiscard]] OrthoMap inverse() const { return {xx, yx, xy, yy}; }
  [[nodiscard]] bool swaps_axes() const { return xx == 0; }
};

inline constexpr OrthoMap kIdentity{1, 0, 0, 1};
inline constexpr OrthoMap kQuarterTurn{0, 1, -1, 0};
inline constexpr OrthoMap kHalfTurn{-1, 0, 0, -1};
inline constexpr OrthoMap kThreeQuarterTurn{0, -1, 1, 0};
inline constexpr OrthoMap kVerticalFlip{1, 0, 0, -1};

[[nodiscard]] Problem map_problem(const Problem& problem, const OrthoMap& map);

}  // namespace penvas::elbow
