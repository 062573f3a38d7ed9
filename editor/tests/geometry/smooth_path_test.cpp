/*
 * Tests smooth_path_through_points, which builds SVG path text from quadratic curves through the
 * midpoints between successive points. It also tests the path_text helpers append_path_number and
 * polygon_path.
 */
#include "geometry/path_text.hpp"
#include "geometry/smooth_path.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace penvas {
namespace {

TEST(SmoothPath, QuadraticsThroughMidpoints) {
  const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // A closed path starts at the first edge's midpoint (5,0) and curves through vertex (10,0) to
  // the midpoint (10,5); each T reflects the previous control point.
  EXPECT_EQ(smooth_path_through_points(square, true), "M5,0 Q10,0 10,5 T5,10 T0,5 T5,0 Z");
  // An open path starts at the first point and ends with a straight line to the last point, not a
  // curve.
  EXPECT_EQ(smooth_path_through_points(square, false), "M0,0 Q10,0 10,5 T5,10 L0,10");
  const std::vector<Vec2> three{{0, 0}, {10, 0}, {10, 10}};
  EXPECT_EQ(smooth_path_through_points(three, true), "M5,0 Q10,0 10,5 T5,5 T5,0 Z");
  EXPECT_EQ(smooth_path_through_points(three, false), "M0,0 Q10,0 10,5 L10,10");
}

TEST(SmoothPath, TooFewPoints) {
  const std::vector<Vec2> two{{0, 0}, {3, 4}};
  // Two points give a straight line even when closed is asked for.
  EXPECT_EQ(smooth_path_through_points(two, true), "M0,0 L3,4");
  const std::vector<Vec2> one{{1, 1}};
  EXPECT_EQ(smooth_path_through_points(one, true), "");
}

TEST(PathText, NumbersAreRoundedToFourDecimalsInShortestForm) {
  struct Case {
    double value;
    const char* text;
  };
  // Trailing zeros and a trailing point are dropped, so 3 prints as "3".
  for (const Case c : {Case{3, "3"}, Case{-2.5, "-2.5"}, Case{1.23456, "1.2346"}, Case{1.0 / 3, "0.3333"},
                       Case{-0.00004, "0"}, Case{0.00005, "0.0001"}, Case{-1.00001, "-1"},
                       Case{123456.78901, "123456.789"}, Case{0.1 + 0.2, "0.3"}, Case{-0.0701, "-0.0701"},
                       Case{std::nan(""), "0"}}) {
    std::string out;
    append_path_number(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

TEST(PathText, PolygonPath) {
  const std::vector<Vec2> tri{{0, 0}, {1.5, 0}, {0, -2}};
  EXPECT_EQ(polygon_path(tri), "M0,0 L1.5,0 L0,-2 Z");
  EXPECT_EQ(polygon_path({}), "");
}

}  // namespace
}  // namespace penvas
