#pragma once

#include <cmath>

namespace penvas {

// A point or a displacement in whatever 2D space the caller works in. The
// stroke geometry never mixes spaces, so one plain type serves both roles.
struct Vec2 {
  double x = 0;
  double y = 0;

  friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

[[nodiscard]] constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
[[nodiscard]] constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
[[nodiscard]] constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
[[nodiscard]] constexpr Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }

[[nodiscard]] constexpr double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
[[nodiscard]] constexpr double cross(Vec2 a, Vec2 b) { return a.x * b.y - b.x * a.y; }
// Quarter turn: (y, -x).
[[nodiscard]] constexpr Vec2 perpendicular(Vec2 v) { return {v.y, -v.x}; }
[[nodiscard]] constexpr Vec2 lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }
[[nodiscard]] constexpr Vec2 midpoint(Vec2 a, Vec2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
[[nodiscard]] constexpr double distance_squared(Vec2 a, Vec2 b) { return dot(a - b, a - b); }
[[nodiscard]] inline double length(Vec2 v) { return std::hypot(v.x, v.y); }
[[nodiscard]] inline double distance(Vec2 a, Vec2 b) { return length(a - b); }

// The zero vector stays zero rather than becoming NaN.
[[nodiscard]] inline Vec2 unit(Vec2 v) {
  const double len = length(v);
  return len == 0 ? Vec2{} : Vec2{v.x / len, v.y / len};
}

[[nodiscard]] inline Vec2 rotated_about(Vec2 p, Vec2 centre, double radians) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const Vec2 d = p - centre;
  return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

// Recorded input is noisy at the sub-micro-unit level; closer than this counts
// as the same place.
inline constexpr double kSamePointTolerance = 0.0001;

[[nodiscard]] inline bool nearly_equal(Vec2 a, Vec2 b) {
  return std::abs(a.x - b.x) < kSamePointTolerance && std::abs(a.y - b.y) < kSamePointTolerance;
}

}  // namespace penvas
