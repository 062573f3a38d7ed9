#pragma once

// Round geometries: a full circle, filled or not (a freehand dot), and an
// open arc (a curved arrow's body).

#include "geometry/geometry2d.hpp"

namespace penvas {

class Circle2d final : public Geometry2d {
 public:
  Circle2d(Vec2 centre, double radius, bool filled);

  [[nodiscard]] Rect2d bounds() const override;
  // Eight points around the rim.
  [[nodiscard]] std::vector<Vec2> vertices() const override;
  [[nodiscard]] Vec2 nearest_point(Vec2 p) const override;
  [[nodiscard]] bool contains(Vec2 p) const override;
  [[nodiscard]] double distance(Vec2 p, bool inside_counts = false) const override;
  [[nodiscard]] bool hit_test_segment(Vec2 a, Vec2 b, double margin = 0) const override;

 private:
  Vec2 centre_;
  double radius_;
};

// The arc from `start_angle` turning by `sweep` radians (positive turns from
// +x towards +y).
class Arc2d final : public Geometry2d {
 public:
  Arc2d(Vec2 centre, double radius, double start_angle, double sweep);

  [[nodiscard]] Rect2d bounds() const override { return bounds_; }
  // The ends and points every eighth of the way between them.
  [[nodiscard]] std::vector<Vec2> vertices() const override;
  [[nodiscard]] Vec2 nearest_point(Vec2 p) const override;
  [[nodiscard]] bool hit_test_segment(Vec2 a, Vec2 b, double margin = 0) const override;

 private:
  [[nodiscard]] Vec2 at(double angle) const;
  // Whether the direction `angle` lies within the arc's sweep.
  [[nodiscard]] bool spans(double angle) const;

  Vec2 centre_;
  double radius_;
  double start_;
  double sweep_;
  Rect2d bounds_;
};

}  // namespace penvas
