/*
 * Tests the elbow router directly. Hand-built ElbowEnd values (closed boxes, open polylines and
 * free points) go into route_elbow with default options. Each resulting route is turned into a
 * string of compass letters, one per leg, and checked to turn only at right angles. The helpers
 * box, on_side, point and on_line build the ends, and legs and orthogonal read a route's points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shapes/arrow/elbow/elbow_route.hpp"

namespace penvas {
namespace {

// A box bound at its centre (imprecise), m-sized legs.
ElbowEnd box(double x, double y, double w, double h, std::string id, double head = 0) {
  // The outline is a closed box traced from the top-left corner round through the other three
  // corners; min_end_segment is 3 × 1.75 = 5.25 in every helper here.
  ElbowEnd end;
  end.is_point = false;
  end.bounds = {x, y, w, h};
  end.outline = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  end.closed = true;
  end.target = {x + w / 2, y + h / 2};
  end.target_id = std::move(id);
  // head is the arrowhead offset: the cases pass 13.5 for b's ends and leave a's at 0.
  end.arrowhead_offset = head;
  end.min_end_segment = 3 * 1.75;
  return end;
}

// The end bound precisely at a point of its box's side, snapped to the edge.
ElbowEnd on_side(ElbowEnd end, Vec2 anchor, ElbowSide side) {
  // The anchor is normalized to the bounds, so (0, 0.5) on a 100 × 100 box at the origin gives
  // target (0, 50).
  end.target = {end.bounds.x + anchor.x * end.bounds.w, end.bounds.y + anchor.y * end.bounds.h};
  end.side = side;
  end.snap = "edge";
  return end;
}

// A free point has zero-size bounds and no outline; is_point is left at its default.
ElbowEnd point(double x, double y) {
  ElbowEnd end;
  end.bounds = {x, y, 0, 0};
  end.target = {x, y};
  end.min_end_segment = 3 * 1.75;
  return end;
}

// The route's legs as compass letters: R, L, U (up the page), D.
std::string legs(const ElbowRoute& route) {
  std::string out;
  for (std::size_t i = 1; i < route.points.size(); ++i) {
    const Vec2 d = route.points[i] - route.points[i - 1];
    // Zero-length steps are skipped, and a run of steps in one direction collapses to a single
    // letter, so RRD reads as RD. A step is lettered by its larger component, so a slanted step
    // still gets a letter; orthogonal is what rejects it.
    if (std::abs(d.x) < 0.01 && std::abs(d.y) < 0.01) continue;
    const char c = std::abs(d.x) >= std::abs(d.y) ? (d.x > 0 ? 'R' : 'L') : (d.y > 0 ? 'D' : 'U');
    if (out.empty() || out.back() != c) out += c;
  }
  return out;
}

bool orthogonal(const ElbowRoute& route) {
  for (std::size_t i = 1; i < route.points.size(); ++i) {
    const Vec2 d = route.points[i] - route.points[i - 1];
    // A step that moves more than 0.01 along both axes is diagonal.
    if (std::abs(d.x) > 0.01 && std::abs(d.y) > 0.01) return false;
  }
  return true;
}

TEST(ElbowRoute, BoxPairsTakeTheExpectedLegs) {
  struct Case {
    const char* name;
    ElbowEnd start;
    ElbowEnd end;
    const char* legs;
  };
  const ElbowEnd a = box(0, 0, 100, 100, "shape:a");
  // Boxes in line take one straight leg, and offset boxes take an S of three legs. The overlapping
  // pair leaves left, then goes down, across and up. The same-shape case goes from a's left side
  // out and round into its top. Free points 40 apart across and 300 down go down, across, then
  // down.
  const Case cases[] = {
      {"right", a, box(300, 0, 100, 100, "shape:b", 13.5), "R"},
      {"left", a, box(-300, 0, 100, 100, "shape:b", 13.5), "L"},
      {"below", a, box(0, 300, 100, 100, "shape:b", 13.5), "D"},
      {"above", a, box(0, -300, 100, 100, "shape:b", 13.5), "U"},
      {"right and below", a, box(300, 200, 100, 100, "shape:b", 13.5), "RDR"},
      {"left and above", a, box(-300, -200, 100, 100, "shape:b", 13.5), "LUL"},
      {"overlapping", a, box(60, 60, 100, 100, "shape:b", 13.5), "LDRU"},
      {"same shape, left side to top", on_side(a, {0, 0.5}, ElbowSide::left), on_side(a, {0.5, 0}, ElbowSide::top),
       "LURD"},
      {"two free points, mostly vertical", point(0, 0), point(40, 300), "DRD"},
  };
  for (const Case& c : cases) {
    // The route's name is added to failure messages to show which route was chosen.
    const auto route = route_elbow(c.start, c.end, ElbowOptions{});
    ASSERT_TRUE(route) << c.name;
    EXPECT_EQ(legs(*route), c.legs) << c.name << " (" << route->name << ")";
    EXPECT_TRUE(orthogonal(*route)) << c.name;
  }
}

// An end bound at `target` on an open polyline (a line shape).
ElbowEnd on_line(std::vector<Vec2> points, Vec2 target) {
  ElbowEnd end;
  end.is_point = false;
  // The bounds are taken before points is moved into outline; reversing these two lines would
  // leave around reading a moved-from vector.
  end.bounds = Rect2d::around(points);
  end.outline = std::move(points);
  end.closed = false;
  end.target = target;
  end.target_id = "shape:line";
  end.snap = "edge";
  end.min_end_segment = 3 * 1.75;
  return end;
}

// Routes leave a line on its open side, never across the line itself.
TEST(ElbowRoute, EndsOnOpenLinesLeaveOnTheirOpenSide) {
  struct Case {
    const char* name;
    ElbowEnd start;
    ElbowEnd end;
    const char* legs;
  };
  // A bracket open to the right, bound on its bottom stroke.
  const std::vector<Vec2> bracket{{200, 0}, {0, 0}, {0, 100}, {200, 100}};
  // From the bottom stroke, a point far above is reached by first going down away from the bracket
  // and round its open right side. A point at (100, 50) lies inside the bracket, so a single leg
  // up reaches it.
  const Case cases[] = {
      {"to a point above the bracket: out below and round", on_line(bracket, {100, 100}), point(100, -300), "DRUL"},
      {"to a point inside the bracket: straight up", on_line(bracket, {100, 100}), point(100, 50), "U"},
      {"from a flat line to a point beside it", on_line({{0, 0}, {200, 0}}, {100, 0}), point(400, 300), "DR"},
  };
  for (const Case& c : cases) {
    const auto route = route_elbow(c.start, c.end, ElbowOptions{});
    ASSERT_TRUE(route) << c.name;
    EXPECT_EQ(legs(*route), c.legs) << c.name << " (" << route->name << ")";
    EXPECT_TRUE(orthogonal(*route)) << c.name;
  }
}

}  // namespace
}  // namespace penvas
