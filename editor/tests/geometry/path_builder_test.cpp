/*
 * Tests dash fitting and PathBuilder output. fit_dash_pattern picks a dash, gap and offset for a
 * run of a given length. stroke_runs splits a built path into runs, each with an optional dash
 * pattern and an SVG-style d string. to_geometry turns the path's commands into shapes that can be
 * hit-tested. painted_dashes lays a pattern out as a renderer would, so the tests can check where
 * dashes fall on each side, and rectangle builds the filled closed box that several tests share.
 */
#include "geometry/dash_pattern.hpp"
#include "geometry/path_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace penvas {
namespace {

using Interval = std::pair<double, double>;

// The dashes a pattern paints along [0, length], as the renderer lays them.
std::vector<Interval> painted_dashes(const DashPattern& pattern, double length) {
  std::vector<Interval> out;
  // Starting at -offset lets the first period begin before 0, so a clipped part dash can sit at
  // the start of a run.
  const double period = pattern.dash + pattern.gap;
  for (double at = -pattern.offset; at < length - 1e-9; at += period) {
    const double from = std::max(at, 0.0);
    const double to = std::min(at + pattern.dash, length);
    // The tolerance drops zero-width slivers that floating-point error leaves when a period starts
    // right at the end of the run.
    if (to > from + 1e-9) out.emplace_back(from, to);
  }
  return out;
}

PathBuilder rectangle(double w, double h) {
  PathBuilder path;
  // Four line_to calls and close() give a closed outline whose sides run in order: top, right,
  // bottom, left.
  path.move_to({0, 0}, {}, {.filled = true}).line_to({w, 0}).line_to({w, h}).line_to({0, h}).close();
  return path;
}

TEST(DashPattern, OpenRunsBeginAndEndWithAWholeDash) {
  for (const DashStyle style : {DashStyle::dashed, DashStyle::dotted}) {
    for (const double length : {20.0, 37.0, 100.0, 251.3}) {
      const double w = 2;
      const DashPattern pattern = fit_dash_pattern(length, w, style, DashEnd::none, DashEnd::none, false);
      ASSERT_FALSE(pattern.solid) << length;
      const auto dashes = painted_dashes(pattern, length);
      // At least two dashes are needed to check that both the first and the last are whole and
      // touch the ends.
      ASSERT_GE(dashes.size(), 2U) << length;
      EXPECT_DOUBLE_EQ(dashes.front().first, 0) << length;
      EXPECT_NEAR(dashes.front().second - dashes.front().first, pattern.dash, 1e-9) << length;
      // The last dash ending exactly at length means the pattern was sized so that whole periods
      // plus one dash fill the run.
      EXPECT_NEAR(dashes.back().second, length, 1e-9) << length;
      EXPECT_NEAR(dashes.back().second - dashes.back().first, pattern.dash, 1e-9) << length;
    }
  }
}

TEST(DashPattern, ShortDashedRunsAreSolidAndMidLengthOnesSplitInThirds) {
  // A dashed run of 7.9 at width 2 is too short to split, so it comes back solid.
  EXPECT_TRUE(fit_dash_pattern(7.9, 2, DashStyle::dashed, DashEnd::none, DashEnd::none, false).solid);
  // A run of 12 splits into three equal parts of 4: dash, gap, dash.
  const DashPattern thirds = fit_dash_pattern(12, 2, DashStyle::dashed, DashEnd::none, DashEnd::none, false);
  EXPECT_FALSE(thirds.solid);
  EXPECT_DOUBLE_EQ(thirds.dash, 4);
  EXPECT_DOUBLE_EQ(thirds.gap, 4);
  // The solid style stays solid whatever the length.
  EXPECT_TRUE(fit_dash_pattern(50, 2, DashStyle::solid, DashEnd::none, DashEnd::none, false).solid);
}

TEST(PathBuilder, DashedRectangleCentresADashOnEveryCorner) {
  const double w = 110;
  const double h = 47;
  for (const DashStyle style : {DashStyle::dashed, DashStyle::dotted}) {
    // Each side of the rectangle becomes its own run with its own fitted pattern.
    const auto runs = rectangle(w, h).stroke_runs({.style = style, .stroke_width = 2});
    ASSERT_EQ(runs.size(), 4U);
    const std::vector<double> sides{w, h, w, h};
    std::vector<std::vector<Interval>> painted;
    for (std::size_t i = 0; i < 4; ++i) {
      ASSERT_TRUE(runs[i].dash.has_value());
      painted.push_back(painted_dashes(*runs[i].dash, sides[i]));
      ASSERT_GE(painted.back().size(), 3U);
      // Whole dashes between the corners are evenly spaced.
      const auto& p = painted.back();
      // p[1] and p[2] are whole dashes between the corners, so their starts differ by exactly one
      // period.
      EXPECT_NEAR(p[2].first - p[1].first, runs[i].dash->dash + runs[i].dash->gap, 1e-9);
    }
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& side = painted[i];
      // The modulo wraps the fourth side round to the first, so the corner where the outline
      // closes is checked too.
      const auto& next = painted[(i + 1) % 4];
      EXPECT_DOUBLE_EQ(side.front().first, 0);
      EXPECT_NEAR(side.back().second, sides[i], 1e-9);
      // The half before the corner and the half after it make one dash.
      const double before = side.back().second - side.back().first;
      const double after = next.front().second - next.front().first;
      EXPECT_NEAR(before, after, 0.2 * runs[i].dash->dash) << i;
      EXPECT_NEAR(before + after, runs[i].dash->dash, 0.2 * runs[i].dash->dash) << i;
    }
  }
}

TEST(PathBuilder, MergedArcRepeatsEvenlyRoundAClosedOutline) {
  PathBuilder circle;
  circle.move_to({0, 50}).circular_arc_to(50, false, true, {100, 50}).circular_arc_to(50, false, true, {0, 50},
                                                                                      {.merge_with_previous = true});
  circle.close();
  const auto runs = circle.stroke_runs({.style = DashStyle::dashed, .stroke_width = 2});
  ASSERT_EQ(runs.size(), 1U);
  ASSERT_TRUE(runs[0].dash.has_value());
  double circumference = 0;
  for (const PathCommand& command : circle.commands()) circumference += command.length;
  // Two half circles of radius 50 add up to 100π ≈ 314.16; the tolerance allows for the curves'
  // measured lengths.
  EXPECT_NEAR(circumference, 100 * std::acos(-1.0), 0.05);
  const DashPattern& dash = *runs[0].dash;
  const double count = circumference / (dash.dash + dash.gap);
  // A whole number of periods round the circle means the last gap meets the first dash with no
  // seam at the start point.
  EXPECT_NEAR(count, std::round(count), 1e-6);
  // An offset of half a dash centres a dash on the start point, as on the rectangle's corners.
  EXPECT_DOUBLE_EQ(dash.offset, dash.dash / 2);
  EXPECT_EQ(runs[0].d.back(), 'Z');
}

TEST(PathBuilder, HandDrawnWithoutJitterOnlyRoundsTheCorners) {
  const std::string d = rectangle(100, 100).stroke_runs(
      {.style = DashStyle::draw, .stroke_width = 2, .seed = "shape:a", .offset = 0, .passes = 1})[0].d;
  // With no jitter, each corner is cut back 4 units on either side and rounded with a quadratic
  // whose control point is the corner.
  EXPECT_EQ(d, "M4,0 L96,0 Q100,0 100,4 L100,96 Q100,100 96,100 L4,100 Q0,100 0,96 L0,4 Q0,0 4,0");
}

TEST(PathBuilder, HandDrawnJitterFollowsTheSeed) {
  const PathBuilder path = rectangle(120, 80);
  const auto drawn = [&](std::string_view seed, int passes) {
    const auto runs = path.stroke_runs({.style = DashStyle::draw, .stroke_width = 3.5, .seed = seed, .passes = passes});
    return runs.empty() ? std::string() : runs[0].d;
  };
  EXPECT_EQ(drawn("shape:a", 2), drawn("shape:a", 2));
  EXPECT_NE(drawn("shape:a", 2), drawn("shape:b", 2));
  // Each pass starts anew at the outline's first corner, jittered differently.
  const std::string twice = drawn("shape:a", 2);
  // Searching from index 1 skips the first pass's own M; substr(0, second - 1) also drops the
  // space before the second pass.
  const std::size_t second = twice.find('M', 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(twice.substr(0, second - 1), twice.substr(second));
  // The first of two passes matches a single pass, so adding passes leaves the earlier ones
  // unchanged.
  EXPECT_EQ(twice.substr(0, second - 1), drawn("shape:a", 1));
  // Zero passes give no runs, which the lambda turns into an empty string.
  EXPECT_EQ(drawn("shape:a", 0), "");
  // Forced solid draws the commands as written.
  EXPECT_EQ(path.stroke_runs({.style = DashStyle::draw, .force_solid = true, .seed = "shape:a"})[0].d,
            "M0,0 L120,0 L120,80 L0,80 L0,0 Z");
}

TEST(PathBuilder, ArcsBecomeQuarterCubicsOnTheCircle) {
  PathBuilder path;
  // The half circle from (0,50) to (100,50) becomes two quarter cubics, the second merged with the
  // first; the zero-radius arc_to becomes a straight line.
  path.move_to({0, 50}).arc_to(50, 50, false, true, 0, {100, 50}).arc_to(0, 0, false, true, 0, {100, 60});
  const auto& commands = path.commands();
  ASSERT_EQ(commands.size(), 4U);
  EXPECT_EQ(commands[1].type, PathCommand::Type::cubic);
  EXPECT_FALSE(commands[1].options.merge_with_previous);
  EXPECT_TRUE(commands[2].options.merge_with_previous);
  EXPECT_EQ(commands[3].type, PathCommand::Type::line);
  // The two quarters together should measure half the circumference, 50π ≈ 157.08.
  EXPECT_NEAR(commands[1].length + commands[2].length, 50 * std::acos(-1.0), 0.05);
  const GeometryPtr geometry = path.to_geometry();
  for (const Vec2 p : geometry->vertices()) {
    // Vertices below y = 50 belong to the line towards (100,60), which is not on the circle.
    if (p.y > 50) continue;
    EXPECT_NEAR(distance(p, {50, 50}), 50, 0.05);
  }
  // The top of the arc is hit; its inside is not (the outline is open).
  EXPECT_TRUE(geometry->hit_test_point({50, 0}, 0.1));
  // The point (50,30) is inside the half disc but 20 from the arc, and an open outline has no
  // inside to hit.
  EXPECT_FALSE(geometry->hit_test_point({50, 30}, 1));
}

TEST(PathBuilder, InternalSubPathsAreHitButNeverFilled) {
  PathBuilder path = rectangle(100, 100);
  // The internal diagonal stays out of the d string when the third argument of to_d is true, but
  // to_geometry keeps it as an unfilled child.
  path.move_to({0, 0}, {}, {.filled = true, .internal = true}).line_to({100, 100});
  // A sub-path with included = false shows up neither in the d string nor among the children, so
  // there are only 2 children.
  path.move_to({0, 100}, {}, {.included = false}).line_to({100, 0});
  EXPECT_EQ(path.to_d(0, PathBuilder::npos, true), "M0,0 L100,0 L100,100 L0,100 L0,0 Z");
  const GeometryPtr geometry = path.to_geometry();
  EXPECT_TRUE(geometry->is_closed());
  EXPECT_TRUE(geometry->is_filled());
  EXPECT_EQ(geometry->children().size(), 2U);
  EXPECT_TRUE(geometry->hit_test_point({50, 50}));
  EXPECT_FALSE(geometry->children()[1]->is_filled());
  // The point (30,30) lies on the internal diagonal, so it is hit with a tiny tolerance even
  // though that child is not filled.
  EXPECT_TRUE(geometry->children()[1]->hit_test_point({30, 30}, 0.01));
}

TEST(PathBuilder, CloseReusesAnEndAtTheStart) {
  PathBuilder path;
  // The last line ends back at the start, so close() marks that line as closing instead of adding
  // a fourth edge: move, line, line, closing line.
  path.move_to({0, 0}).line_to({10, 0}).line_to({0, 10}).line_to({0, 0}).close();
  EXPECT_EQ(path.commands().size(), 4U);
  EXPECT_TRUE(path.commands().back().is_close);
  // The move's closed_by field holds index 3, the command that closes its sub-path.
  EXPECT_EQ(path.commands().front().closed_by, 3U);
}

}  // namespace
}  // namespace penvas
