/*
 * Geometry on outlines given as point lists. for_each_edge walks consecutive pairs and, for closed
 * outlines of more than two points, the closing pair; the crossing and nearest-point functions
 * build on it. outline_contains always treats its list as closed, and distance_along_nearest
 * always treats its list as open.
 */
#include "shapes/arrow/outline_math.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace penvas {

namespace {

template <class Fn>
void for_each_edge(std::span<const Vec2> outline, bool closed, Fn&& fn) {
  if (outline.size() < 2) return;
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) fn(outline[i], outline[i + 1]);
  // A two-point closed outline is one segment, not the same segment twice.
  if (closed && outline.size() > 2) fn(outline.back(), outline.front());
}

}  // namespace

std::vector<Vec2> segment_outline_crossings(Vec2 a, Vec2 b, std::span<const Vec2> outline, bool closed) {
  std::vector<Vec2> out;
  const Vec2 r = b - a;
  for_each_edge(outline, closed, [&](Vec2 c, Vec2 d) {
    const Vec2 s = d - c;
    const double denom = cross(r, s);
    // Parallel and collinear edges give no crossing. t places the point on a-b and u places it on
    // the edge. The 1e-9 slack lets hits at endpoints count, so a crossing through a shared vertex
    // can be listed twice.
    if (std::abs(denom) < 1e-12) return;
    const double t = cross(c - a, s) / denom;
    const double u = cross(c - a, r) / denom;
    if (t >= -1e-9 && t <= 1 + 1e-9 && u >= -1e-9 && u <= 1 + 1e-9) out.push_back(a + r * t);
  });
  return out;
}

std::vector<Vec2> circle_outline_crossings(Vec2 centre, double radius, std::span<const Vec2> outline, bool closed) {
  std::vector<Vec2> out;
  for_each_edge(outline, closed, [&](Vec2 c, Vec2 d) {
    const Vec2 s = d - c;
    const Vec2 f = c - centre;
    // Solves |c + s·t − centre|² = radius² for t in [0, 1]. A tangent gives a zero discriminant
    // and the same point twice, and a zero-length edge is skipped.
    const double qa = dot(s, s);
    if (qa < 1e-12) return;
    const double qb = 2 * dot(f, s);
    const double qc = dot(f, f) - radius * radius;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return;
    const double root = std::sqrt(disc);
    for (const double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
      if (t >= 0 && t <= 1) out.push_back(c + s * t);
    }
  });
  return out;
}

std::optional<Vec2> nearest_outline_point(Vec2 p, std::span<const Vec2> outline, bool closed) {
  if (outline.empty()) return std::nullopt;
  if (outline.size() == 1) return outline.front();
  std::optional<Vec2> best;
  double best_d = std::numeric_limits<double>::infinity();
  for_each_edge(outline, closed, [&](Vec2 c, Vec2 d) {
    const Vec2 s = d - c;
    const double len2 = dot(s, s);
    // Projects p onto each edge, clamped to its ends; the first of equally near edges wins.
    const double t = len2 == 0 ? 0 : std::clamp(dot(p - c, s) / len2, 0.0, 1.0);
    const Vec2 q = c + s * t;
    const double dd = distance_squared(p, q);
    if (dd < best_d) {
      best_d = dd;
      best = q;
    }
  });
  return best;
}

bool outline_contains(std::span<const Vec2> outline, Vec2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Vec2 a = outline[i];
    const Vec2 b = outline[j];
    // Even-odd ray cast towards +x: each edge straddling p's y whose crossing lies right of p
    // flips the result.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

std::optional<Circle> circle_through(Vec2 a, Vec2 b, Vec2 c) {
  const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  // d near zero means the three points are collinear, so no circle exists.
  if (std::abs(d) < 1e-9) return std::nullopt;
  const double a2 = dot(a, a);
  const double b2 = dot(b, b);
  const double c2 = dot(c, c);
  const Vec2 centre{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                    (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
  const double radius = distance(centre, a);
  if (!std::isfinite(radius)) return std::nullopt;
  return Circle{centre, radius};
}

double distance_along_nearest(std::span<const Vec2> pts, Vec2 p) {
  double best = 0;
  double best_d = std::numeric_limits<double>::infinity();
  double walked = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const Vec2 s = pts[i] - pts[i - 1];
    const double leg = length(s);
    const double t = leg == 0 ? 0 : std::clamp(dot(p - pts[i - 1], s) / (leg * leg), 0.0, 1.0);
    const double d = distance(p, pts[i - 1] + s * t);
    if (d < best_d) {
      best_d = d;
      // The arc length runs to the projection on the nearest segment; fewer than two points give
      // 0.
      best = walked + t * leg;
    }
    walked += leg;
  }
  return best;
}

}  // namespace penvas
