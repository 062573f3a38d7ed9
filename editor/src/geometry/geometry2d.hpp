#pragma once

// The outline a shape is hit, brushed and snapped against, in the shape's own
// space. Each kind answers the same questions: its bounds, whether it is a
// closed figure and whether that figure is filled, the distance to a point,
// whether a point or a segment touches it, and its vertices.

#include "geometry/vec2.hpp"

#include <memory>
#include <span>
#include <vector>

namespace penvas {

struct Rect2d {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;

  [[nodiscard]] double max_x() const { return x + w; }
  [[nodiscard]] double max_y() const { return y + h; }
  [[nodiscard]] double area() const { return w * h; }
  [[nodiscard]] bool contains(Vec2 p, double grow = 0) const {
    return p.x >= x - grow && p.x <= x + w + grow && p.y >= y - grow && p.y <= y + h + grow;
  }
  // The smallest box around the points (an empty box at the origin for none).
  [[nodiscard]] static Rect2d around(std::span<const Vec2> points);
  [[nodiscard]] Rect2d united(const Rect2d& other) const;
  friend constexpr bool operator==(const Rect2d&, const Rect2d&) = default;
};

class Geometry2d {
 public:
  struct Kind {
    bool closed = false;
    bool filled = false;
    // Text areas of a composite geometry (labels are hit before the shape).
    bool label = false;
  };

  explicit Geometry2d(Kind kind) : kind_(kind) {}
  virtual ~Geometry2d() = default;
  Geometry2d(const Geometry2d&) = delete;
  Geometry2d& operator=(const Geometry2d&) = delete;

  [[nodiscard]] virtual bool is_closed() const { return kind_.closed; }
  [[nodiscard]] virtual bool is_filled() const { return kind_.filled; }
  [[nodiscard]] bool is_label() const { return kind_.label; }

  [[nodiscard]] virtual Rect2d bounds() const = 0;
  // The corners and points a snap can line up with.
  [[nodiscard]] virtual std::vector<Vec2> vertices() const = 0;
  [[nodiscard]] virtual Vec2 nearest_point(Vec2 p) const = 0;
  // Whether p lies inside the closed figure; never for an open one.
  [[nodiscard]] virtual bool contains(Vec2) const { return false; }
  // Distance from p to the outline, negative inside a closed figure when it is
  // filled or `inside_counts`.
  [[nodiscard]] virtual double distance(Vec2 p, bool inside_counts = false) const;
  // Whether p lies within `margin` of the outline, or anywhere inside a
  // closed figure that is filled or when `hit_inside`.
  [[nodiscard]] bool hit_test_point(Vec2 p, double margin = 0, bool hit_inside = false) const;
  // Whether the segment a-b passes within `margin` of the outline, or has an
  // end inside a filled figure.
  [[nodiscard]] virtual bool hit_test_segment(Vec2 a, Vec2 b, double margin = 0) const;
  // The parts of a composite geometry, labels among them; none otherwise.
  [[nodiscard]] virtual std::span<const std::shared_ptr<const Geometry2d>> children() const { return {}; }

 private:
  Kind kind_;
};

using GeometryPtr = std::shared_ptr<const Geometry2d>;

// Distance from p to the segment a-b.
[[nodiscard]] double segment_distance(Vec2 p, Vec2 a, Vec2 b);
// Distance between the segments a-b and c-d (0 when they cross).
[[nodiscard]] double segment_to_segment_distance(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

}  // namespace penvas
