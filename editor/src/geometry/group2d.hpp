#pragma once

// A geometry made of parts, some of them labels (the text areas of a shape).
// The shape's own outline is its other parts: they give the bounds, the
// distance and the hits, and the first of them says whether it is closed and
// filled.

#include "geometry/geometry2d.hpp"

#include <vector>

namespace penvas {

class Group2d final : public Geometry2d {
 public:
  explicit Group2d(std::vector<GeometryPtr> children);

  [[nodiscard]] bool is_closed() const override;
  [[nodiscard]] bool is_filled() const override;
  [[nodiscard]] Rect2d bounds() const override { return bounds_; }
  [[nodiscard]] std::vector<Vec2> vertices() const override;
  [[nodiscard]] Vec2 nearest_point(Vec2 p) const override;
  [[nodiscard]] bool contains(Vec2 p) const override;
  [[nodiscard]] double distance(Vec2 p, bool inside_counts = false) const override;
  [[nodiscard]] bool hit_test_segment(Vec2 a, Vec2 b, double margin = 0) const override;
  [[nodiscard]] std::span<const GeometryPtr> children() const override { return children_; }

 private:
  [[nodiscard]] const Geometry2d* first_outline() const;

  std::vector<GeometryPtr> children_;
  Rect2d bounds_;
};

}  // namespace penvas
