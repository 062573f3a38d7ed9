#include "geometry/capped_outline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace penvas {
namespace {

constexpr double kHalfTurn = std::numbers::pi + 0.0001;

// A straight stroke along x with a constant radius of 5, samples exactly on the input.
StrokeParams flat_line_params() {
  StrokeParams p;
  p.size = 10;
  p.thinning = 0;
  p.streamline = 0;
  p.smoothing = 0.5;
  p.simulate_pressure = false;
  p.last = true;
  return p;
}

const std::vector<InkPoint> kLine{{0, 0, {}}, {10, 0, {}}, {20, 0, {}}, {30, 0, {}}, {40, 0, {}}};

void expect_points(const std::vector<Vec2>& got, const std::vector<Vec2>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << "point " << i;
  }
}

// Worked out by hand: sides at y = -5 and y = +5; the end cap sweeps from
// (40, -5) around the right end, the start cap from (0, 5) around the left.
TEST(CappedOutline, StraightStrokeWithRoundCaps) {
  std::vector<Vec2> expected;
  for (double x : {0, 10, 20, 30, 40}) expected.push_back({x, -5});
  for (int j = 1; j <= 29; ++j) {
    const double a = 3 * kHalfTurn * j / 29;
    expected.push_back({40 + 5 * std::sin(a), -5 * std::cos(a)});
  }
  for (double x : {40, 30, 20, 10, 0}) expected.push_back({x, 5});
  for (int j = 1; j <= 8; ++j) {
    const double a = kHalfTurn * j / 8;
    expected.push_back({-5 * std::sin(a), 5 * std::cos(a)});
  }
  expect_points(stroke_outline(kLine, flat_line_params()), expected);
}

TEST(CappedOutline, StraightStrokeWithFlatCaps) {
  StrokeParams p = flat_line_params();
  p.start.cap = false;
  p.end.cap = false;
  expect_points(stroke_outline(kLine, p),
                {{0, -5}, {10, -5}, {20, -5}, {30, -5}, {40, -5},
                 {40, -5}, {40, -4.95}, {40, 4.95}, {40, 5},
                 {40, 5}, {30, 5}, {20, 5}, {10, 5}, {0, 5},
                 {0, 5}, {0, 5.1}, {0, -5.1}, {0, -5}});
}

TEST(CappedOutline, TaperedEndsComeToAPoint) {
  StrokeParams end_tapered = flat_line_params();
  end_tapered.end.taper = Taper::whole();
  const auto to_end = stroke_outline(kLine, end_tapered);
  ASSERT_EQ(to_end.size(), 5u + 1 + 5 + 8);
  EXPECT_EQ(to_end[5], (Vec2{40, 0}));

  StrokeParams start_tapered = flat_line_params();
  start_tapered.start.taper = Taper::of_length(20);
  EXPECT_EQ(stroke_outline(kLine, start_tapered).size(), 5u + 29 + 5);
}

// One point: simulated pressure 0.5 with thinning 0.5 gives radius size/2.
TEST(CappedOutline, SinglePointIsADotOfThirteenPoints) {
  StrokeParams p;
  p.size = 8;
  p.thinning = 0.5;
  p.simulate_pressure = true;
  p.last = true;
  const std::vector<InkPoint> dot{{3, 4, {}}};
  const auto outline = stroke_outline(dot, p);
  ASSERT_EQ(outline.size(), 13u);
  for (const Vec2 v : outline) EXPECT_NEAR(distance(v, {3, 4}), 4, 1e-9);
  // The ring starts a quarter turn from the direction (-1, -1) and ends where it began.
  const Vec2 start{3 + 2 * std::numbers::sqrt2, 4 - 2 * std::numbers::sqrt2};
  EXPECT_NEAR(outline.back().x, start.x, 1e-3);
  EXPECT_NEAR(outline.back().y, start.y, 1e-3);
}

TEST(CappedOutline, NothingToOutline) {
  EXPECT_TRUE(stroke_outline({}, flat_line_params()).empty());
  StrokeParams zero = flat_line_params();
  zero.size = 0;
  EXPECT_TRUE(stroke_outline(kLine, zero).empty());
}

}  // namespace
}  // namespace penvas
