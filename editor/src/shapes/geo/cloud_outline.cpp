/*
 * Builds a cloud outline. Bump points are spaced evenly along a stadium inset inside the w × h
 * box. Points are then nudged in pairs from both ends by values from a generator seeded with the
 * shape id. Each neighbouring pair is joined by a circular arc through a control point pushed
 * outward from the unmoved chord, and the path is closed. The number of bumps follows the
 * perimeter, the bump size and the shorter side.
 */
#include "geometry/seeded_random.hpp"
#include "shapes/geo/geo_outline.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace penvas {

namespace {

constexpr double kInsetShare = 0.2;
constexpr double kJitterShare = 0.3;
// Boxes narrower (or shorter) than this keep their bumps in line that way.
constexpr double kMinJitterSide = 20;

// Perimeter of the stadium (two half circles joined by straights) in a × b.
double stadium_perimeter(double a, double b) {
  // Two half circles on the shorter side make a full circle, and the rest is the two straights.
  // For 100 × 40: 40π + 120 ≈ 245.7.
  return a > b ? (b / 2 * std::numbers::pi + (a - b)) * 2 : (a / 2 * std::numbers::pi + (b - a)) * 2;
}

// The point `t` along the stadium in d × f, going clockwise from the start of
// its first straight.
Vec2 stadium_point(double d, double f, double t) {
  // Wide stadiums start at the left end of the top straight, tall ones at the top of the right
  // straight. Both run clockwise on screen, and a `t` past the end continues along the last arc.
  const bool wide = d > f;
  const double r = std::min(d, f) / 2;
  const double straight = std::max(d, f) - 2 * r;
  const double half = std::numbers::pi * r;
  const auto on_arc = [r](Vec2 centre, double start, double along) {
    const double angle = start + along / r;
    return Vec2{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
  };
  if (wide) {
    if (t < straight) return {r + t, 0};
    t -= straight;
    if (t < half) return on_arc({d - r, r}, -std::numbers::pi / 2, t);
    t -= half;
    if (t < straight) return {d - r - t, f};
    t -= straight;
    return on_arc({r, r}, std::numbers::pi / 2, t);
  }
  if (t < straight) return {d, r + t};
  t -= straight;
  if (t < half) return on_arc({r, f - r}, 0, t);
  t -= half;
  if (t < straight) return {0, f - r - t};
  t -= straight;
  return on_arc({r, r}, std::numbers::pi, t);
}

// The centre of the circle through three points, or nullopt when they lie on
// one line.
std::optional<Vec2> circle_centre(Vec2 a, Vec2 b, Vec2 c) {
  // This is twice the doubled signed area of the triangle, so it is near zero only when the three
  // points are collinear.
  const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  if (std::abs(d) < 1e-9) return std::nullopt;
  const double a2 = dot(a, a);
  const double b2 = dot(b, b);
  const double c2 = dot(c, c);
  return Vec2{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
              (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
}

}  // namespace

void build_cloud_outline(PathBuilder& path, const GeoOutlineSpec& spec) {
  const double w = spec.w;
  const double h = spec.h;
  const double perimeter = stadium_perimeter(w, h);
  // Uses the largest of: perimeter per bump size, 6, and perimeter per shorter side, each rounded
  // up. For 100 × 40 with bump size 30: max(9, 6, 7) = 9.
  const auto count = static_cast<std::size_t>(std::max({std::ceil(perimeter / spec.bump_size), 6.0,
                                                         std::ceil(perimeter / std::min(w, h))}));
  // The inset is a fifth of one bump's share of the perimeter. The inner stadium keeps at least 1
  // unit per side, and `offset` centres it in the box.
  const double inset = perimeter / static_cast<double>(count) * kInsetShare;
  const double d = std::max(w - 2 * inset, 1.0);
  const double f = std::max(h - 2 * inset, 1.0);
  const Vec2 offset{(w - d) / 2, (h - f) / 2};
  const double step = stadium_perimeter(d, f) / static_cast<double>(count);

  std::vector<Vec2> base(count);
  for (std::size_t i = 0; i < count; ++i) base[i] = stadium_point(d, f, step * static_cast<double>(i)) + offset;

  std::vector<Vec2> moved = base;
  // The jitter is 30% of the inset, and it is turned off on any axis shorter than 20.
  const double jx = w < kMinJitterSide ? 0 : kJitterShare * inset;
  const double jy = h < kMinJitterSide ? 0 : kJitterShare * inset;
  SeededRandom random(spec.id);
  // Point k and its mirror count−1−k are moved together. With an odd count the middle point is
  // never moved: for 9, points 0–3 and 8–5 move and point 4 stays.
  for (std::size_t k = 0; k < count / 2; ++k) {
    moved[k].x += random() * jx * spec.scale;
    moved[k].y += random() * jy * spec.scale;
    moved[count - 1 - k].x += random() * jx * spec.scale;
    moved[count - 1 - k].y += random() * jy * spec.scale;
  }

  // The bulge is what `reach` leaves beyond the base chord, scaled by how much the jitter
  // stretched or shrank that chord.
  const double reach = std::max(offset.x, offset.y) + step;
  path.move_to(moved[0], {}, {.filled = spec.filled});
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t j = (i + 1) % count;
    const Vec2 a = moved[i];
    const Vec2 b = moved[j];
    const double chord = distance(base[i], base[j]);
    const double bulge = chord > 0 ? (reach - chord) * distance(a, b) / chord : 0;
    Vec2 control = midpoint(base[i], base[j]) + perpendicular(unit(base[j] - base[i])) * bulge;
    // The control point is clamped into the box, which keeps the arc's through-point inside w × h.
    control = {std::clamp(control.x, 0.0, w), std::clamp(control.y, 0.0, h)};
    // Collinear points fall back to the chord's midpoint as centre, so the arc is a half circle.
    const Vec2 centre = circle_centre(a, b, control).value_or(midpoint(a, b));
    path.circular_arc_to(distance(a, centre), false, true, b);
  }
  path.close();
}

}  // namespace penvas
