/*
 * Circle2d and Arc2d answer the Geometry2d questions from a centre and a radius. Nearest points
 * come from scaling the offset from the centre to the radius, and circle hits from distances to
 * the centre. Arc2d fixes its bounds once in the constructor from its ends and the axis directions
 * its sweep passes. It tests segments against 32 chords instead.
 */
#include "geometry/circle2d.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace penvas {

// The radius is stored as its absolute value, so -5 gives the same circle as 5.
Circle2d::Circle2d(Vec2 centre, double radius, bool filled)
    : Geometry2d(Kind{true, filled, false}), centre_(centre), radius_(std::abs(radius)) {}

Rect2d Circle2d::bounds() const { return {centre_.x - radius_, centre_.y - radius_, 2 * radius_, 2 * radius_}; }

std::vector<Vec2> Circle2d::vertices() const {
  std::vector<Vec2> out;
  // Eight rim points a quarter of pi apart, starting on +x.
  for (int i = 0; i < 8; ++i) {
    const double a = i * std::numbers::pi / 4;
    out.push_back({centre_.x + radius_ * std::cos(a), centre_.y + radius_ * std::sin(a)});
  }
  return out;
}

Vec2 Circle2d::nearest_point(Vec2 p) const {
  const Vec2 d = p - centre_;
  const double len = length(d);
  // At the centre every rim point is equally near; the +x one is picked.
  if (len == 0) return {centre_.x + radius_, centre_.y};
  return centre_ + d * (radius_ / len);
}

bool Circle2d::contains(Vec2 p) const { return distance_squared(p, centre_) <= radius_ * radius_; }

double Circle2d::distance(Vec2 p, bool inside_counts) const {
  const double d = penvas::distance(p, centre_) - radius_;
  // Inside an unfilled circle the distance is reported as a positive distance to the rim unless
  // inside_counts. Example: radius 10, p at the centre gives d = -10, returned as 10.
  return d < 0 && !(is_filled() || inside_counts) ? -d : d;
}

bool Circle2d::hit_test_segment(Vec2 a, Vec2 b, double margin) const {
  const bool a_in = contains(a), b_in = contains(b);
  if (is_filled() && (a_in || b_in)) return true;
  if (a_in && b_in) {
    // Wholly inside: only the end nearer the rim can come close to it.
    return radius_ - std::max(penvas::distance(a, centre_), penvas::distance(b, centre_)) <= margin;
  }
  // One end inside and one outside means the segment crosses the rim, a hit at any margin.
  if (a_in != b_in) return true;
  // Both ends outside: the nearest approach to the centre, less the radius. Example: radius 5,
  // closest pass 6 from the centre, margin 1 gives 1 <= 1, a hit.
  return segment_distance(centre_, a, b) - radius_ <= margin;
}

// x and y are extreme only at the ends or at the rim points at multiples of pi/2, so the box is
// built around those the sweep reaches.
Arc2d::Arc2d(Vec2 centre, double radius, double start_angle, double sweep)
    : Geometry2d(Kind{}), centre_(centre), radius_(std::abs(radius)), start_(start_angle), sweep_(sweep) {
  std::vector<Vec2> extremes{at(start_), at(start_ + sweep_)};
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double a = quarter * std::numbers::pi / 2;
    if (spans(a)) extremes.push_back(at(a));
  }
  bounds_ = Rect2d::around(extremes);
}

Vec2 Arc2d::at(double angle) const {
  return {centre_.x + radius_ * std::cos(angle), centre_.y + radius_ * std::sin(angle)};
}

bool Arc2d::spans(double angle) const {
  const double turn = 2 * std::numbers::pi;
  if (std::abs(sweep_) >= turn) return true;
  // How far from the start, in the sweep's direction, the angle lies.
  double along = sweep_ >= 0 ? angle - start_ : start_ - angle;
  // fmod keeps the dividend's sign, so the second fmod wraps into 0..turn. In degrees: start 350,
  // angle 10, sweep +30 gives along = -340, wrapped to 20 <= 30, so spanned.
  along = std::fmod(std::fmod(along, turn) + turn, turn);
  return along <= std::abs(sweep_);
}

std::vector<Vec2> Arc2d::vertices() const {
  std::vector<Vec2> out;
  // Nine points: both ends and seven between.
  for (int i = 0; i <= 8; ++i) out.push_back(at(start_ + sweep_ * i / 8));
  return out;
}

Vec2 Arc2d::nearest_point(Vec2 p) const {
  const Vec2 d = p - centre_;
  // When p's direction lies within the sweep, the nearest point is on the rim; otherwise, or at
  // the centre, the nearer end.
  if ((d.x != 0 || d.y != 0) && spans(std::atan2(d.y, d.x))) return centre_ + d * (radius_ / length(d));
  const Vec2 first = at(start_), last = at(start_ + sweep_);
  return distance_squared(p, first) <= distance_squared(p, last) ? first : last;
}

bool Arc2d::hit_test_segment(Vec2 a, Vec2 b, double margin) const {
  // Against the arc drawn as short chords: close enough for pointer trails.
  constexpr int kChords = 32;
  Vec2 from = at(start_);
  for (int i = 1; i <= kChords; ++i) {
    const Vec2 to = at(start_ + sweep_ * i / kChords);
    if (segment_to_segment_distance(a, b, from, to) <= margin) return true;
    from = to;
  }
  return false;
}

}  // namespace penvas
