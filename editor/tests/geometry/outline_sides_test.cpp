#include "geometry/outline_sides.hpp"
#include "geometry/sample_radii.hpp"
#include "geometry/stroke_samples.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace penvas {
namespace {

// Radius 2, minimum side spacing 2, samples exactly on the input.
StrokeParams thin_solid() {
  StrokeParams p;
  p.size = 4;
  p.thinning = 0;
  p.streamline = 0;
  p.smoothing = 0.5;
  p.simulate_pressure = false;
  p.last = true;
  return p;
}

OutlineSides sides_of(const std::vector<InkPoint>& pts, const StrokeParams& p) {
  std::vector<StrokeSample> samples = compute_stroke_samples(pts, p);
  assign_sample_radii(samples, p);
  OutlineSides sides;
  trace_outline_sides(samples, p, sides);
  return sides;
}

void expect_points(const std::vector<Vec2>& got, const std::vector<Vec2>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << "point " << i;
  }
}

// Worked out by hand: at a right-angle corner both sides get one point pushed
// out along the incoming direction, then follow the new direction.
TEST(OutlineSides, RightAngleCorner) {
  const std::vector<InkPoint> pts{{0, 0, {}}, {10, 0, {}}, {20, 0, {}}, {20, 10, {}}, {20, 20, {}}};
  const OutlineSides sides = sides_of(pts, thin_solid());
  expect_points(sides.left, {{0, -2}, {10, -2}, {22, 0}, {22, 10}, {22, 20}});
  expect_points(sides.right, {{0, 2}, {10, 2}, {18, 0}, {18, 10}, {18, 20}});
}

// Turning straight back: a 14-point half-disc around the turning point joins
// the sides, which then swap over for the way back.
TEST(OutlineSides, ReversalGetsARoundFan) {
  std::vector<InkPoint> pts;
  for (double x : {0, 10, 20, 30, 40, 30, 20, 10, 0}) pts.push_back({x, 0, {}});
  const OutlineSides sides = sides_of(pts, thin_solid());
  constexpr double half_turn = std::numbers::pi + 0.0001;
  std::vector<Vec2> left{{0, -2}, {10, -2}, {20, -2}, {30, -2}};
  std::vector<Vec2> right{{0, 2}, {10, 2}, {20, 2}, {30, 2}};
  for (int j = 0; j <= 13; ++j) {
    const double a = half_turn * j / 13;
    left.push_back({40 + 2 * std::sin(a), -2 * std::cos(a)});
    right.push_back({40 + 2 * std::sin(half_turn - a), -2 * std::cos(half_turn - a)});
  }
  for (double x : {30, 20, 10, 0}) {
    left.push_back({x, 2});
    right.push_back({x, -2});
  }
  expect_points(sides.left, left);
  expect_points(sides.right, right);
}

// Side points closer than size × smoothing to the last kept one are skipped.
TEST(OutlineSides, CrowdedSidePointsAreThinnedOut) {
  StrokeParams p = thin_solid();
  p.smoothing = 3;  // spacing 12
  std::vector<InkPoint> pts;
  for (double x = 0; x <= 50; x += 5) pts.push_back({x, 0, {}});
  const OutlineSides sides = sides_of(pts, p);
  std::vector<Vec2> expected;
  for (double x : {0, 5, 20, 35, 50}) expected.push_back({x, -2});
  expect_points(sides.left, expected);
}

TEST(OutlineSides, NothingForNoSamplesOrNoSize) {
  OutlineSides sides;
  trace_outline_sides({}, thin_solid(), sides);
  EXPECT_TRUE(sides.left.empty() && sides.right.empty());
  StrokeParams zero = thin_solid();
  zero.size = 0;
  std::vector<StrokeSample> samples(3);
  trace_outline_sides(samples, zero, sides);
  EXPECT_TRUE(sides.left.empty() && sides.right.empty());
}

}  // namespace
}  // namespace penvas
