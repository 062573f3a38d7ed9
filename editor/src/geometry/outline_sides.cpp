/*
 * Builds the left and right offset sides of a stroke, each sample offset by its radius across a
 * direction blended from its own and the next sample's vector. Sharp turns get either two points
 * set along the incoming direction or a round fan about the raw input point. Middle samples closer
 * than size × smoothing to the last kept point on a side are dropped from that side.
 * build_capped_outline walks the result.
 */
#include "geometry/outline_sides.hpp"

#include <cstddef>

namespace penvas {
namespace {

constexpr int kCornerFanSteps = 13;

// A near-reversal gets a half-disc fan of points around the raw input point so
// that the turn is round rather than a spike.
void add_corner_fan(const StrokeSample& g, Vec2 direction, OutlineSides& out) {
  const Vec2 centre = g.input.xy();
  // Both sides get the same fan points in opposite orders.
  const Vec2 start = centre - perpendicular(direction * g.radius);
  for (int j = 0; j <= kCornerFanSteps; ++j) {
    const double angle = kSeamHalfTurn * j / kCornerFanSteps;
    out.left.push_back(rotated_about(start, centre, angle));
    out.right.push_back(rotated_about(start, centre, kSeamHalfTurn - angle));
  }
}

}  // namespace

void trace_outline_sides(std::span<const StrokeSample> samples, const StrokeParams& params,
                         OutlineSides& out) {
  // Cleared first because `out` is reused scratch.
  out.clear();
  if (samples.empty() || params.size <= 0) return;

  const double min_spacing = params.size * params.smoothing;
  const double min_spacing_squared = min_spacing * min_spacing;
  const double total = samples.back().running_length;
  const std::size_t n = samples.size();

  // dot(r, r) is never negative, so the first sample can enter the corner branch only through
  // next_turn.
  Vec2 previous_direction = samples.front().vector;
  Vec2 last_left = samples.front().point;
  Vec2 last_right = samples.front().point;
  bool after_sharp_corner = false;

  for (std::size_t k = 0; k < n; ++k) {
    const StrokeSample& g = samples[k];
    const Vec2 r = g.vector;
    const bool is_last = k + 1 == n;
    const Vec2 next = is_last ? r : samples[k + 1].vector;
    // A negative dot means the direction turns by more than a right angle; the last sample's
    // next_turn of 1 leaves only turn to flag it.
    const double turn = dot(r, previous_direction);
    const double next_turn = is_last ? 1.0 : dot(next, r);

    if ((turn < 0 && !after_sharp_corner) || next_turn < 0.2) {
      // A corner that is not too tight and more than a radius from the end gets two points along
      // the incoming direction, their sides chosen by the sign of the cross product; otherwise a
      // fan.
      if (next_turn > -0.62 && total - g.running_length > g.radius) {
        const Vec2 offset = previous_direction * g.radius;
        if (cross(previous_direction, next) < 0) {
          out.left.push_back(g.point + offset);
          out.right.push_back(g.point - offset);
        } else {
          out.left.push_back(g.point - offset);
          out.right.push_back(g.point + offset);
        }
      } else {
        add_corner_fan(g, previous_direction, out);
      }
      last_left = out.left.back();
      last_right = out.right.back();
      // previous_direction is not updated in this branch, so the next sample still compares
      // against the direction before the corner; the flag stops that sample from counting as a
      // reversal again.
      if (next_turn < 0.2) after_sharp_corner = true;
      continue;
    }
    after_sharp_corner = false;

    // The first and last samples are offset straight across their own vector and always kept.
    if (k == 0 || is_last) {
      const Vec2 offset = perpendicular(r) * g.radius;
      out.left.push_back(g.point - offset);
      out.right.push_back(g.point + offset);
      continue;
    }

    const Vec2 offset = perpendicular(lerp(next, r, next_turn)) * g.radius;
    const Vec2 left = g.point - offset;
    const Vec2 right = g.point + offset;
    // The second sample is always kept. Example: size 8, smoothing 0.5 gives a spacing of 4, so a
    // left point 3 from the last kept one is dropped.
    if (k <= 1 || distance_squared(left, last_left) > min_spacing_squared) {
      out.left.push_back(left);
      last_left = left;
    }
    if (k <= 1 || distance_squared(right, last_right) > min_spacing_squared) {
      out.right.push_back(right);
      last_right = right;
    }
    previous_direction = r;
  }
}

}  // namespace penvas
