#pragma once

// Geometries made of straight edges through their points: an open polyline
// (strokes, lines), a closed polygon, filled or not, and the axis-aligned
// rectangle most boxed shapes are.

#include "geometry/geometry2d.hpp"

#include <vector>

namespace penvas {

class Polyline2d : public Geometry2d {
 public:
  explicit Polyline2d(std::vector<Vec2> points);

  [[nodiscard]] Rect2d bounds() const override { return bounds_; }
  [[nodiscard]] std::vector<Vec2> vertices() const override { return points_; }
  [[nodiscard]] Vec2 nearest_point(Vec2 p) const override;
  [[nodiscard]] const std::vector<Vec2>& points() const { return points_; }

 protected:
  Polyline2d(std::vector<Vec2> points, Kind kind);

 private:
  std::vector<Vec2> points_;
  Rect2d bounds_;
};

class Polygon2d : public Polyline2d {
 public:
  Polygon2d(std::vector<Vec2> points, bool filled);

  [[nodiscard]] Vec2 nearest_point(Vec2 p) const override;
  // Even-odd rule, so a stroke that crosses itself has holes where it overlaps.
  [[nodiscard]] bool contains(Vec2 p) const override;
};

class Rectangle2d final : public Geometry2d {
 public:
  Rectangle2d(Rect2d box, bool filled, bool label = false);

  [[nodiscard]] Rect2d bounds() const override { return box_; }
  [[nodiscard]] std::vector<Vec2> vertices() const override;
  [[nodiscard]] Vec2 nearest_point(Vec2 p) const override;
  [[nodiscard]] bool contains(Vec2 p) const override { return box_.contains(p); }
  [[nodiscard]] double distance(Vec2 p, bool inside_counts = false) const override;

 private:
  Rect2d box_;
};

}  // namespace penvas
