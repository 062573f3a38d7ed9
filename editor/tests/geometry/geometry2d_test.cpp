/*
 * Checks that rectangles, polygons, open polylines, circles, arcs and groups give matching answers
 * for distance, hit tests, bounds and vertices through the shared Geometry2d interface. Each test
 * builds shapes directly and compares them with numbers worked out by hand. A change to one kind's
 * inside or outside rule therefore shows up as a disagreement with the kind it should match.
 */
#include "geometry/circle2d.hpp"
#include "geometry/group2d.hpp"
#include "geometry/polygon2d.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace penvas {
namespace {

// A 10 x 10 square as each kind that can be one, so the kinds must agree.
TEST(Geometry2d, SignedDistanceAndPointHitsAgreeAcrossKinds) {
  const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const Rectangle2d hollow_box({0, 0, 10, 10}, false);
  const Rectangle2d filled_box({0, 0, 10, 10}, true);
  const Polygon2d hollow_polygon(square, false);
  const Polygon2d filled_polygon(square, true);
  for (const Geometry2d* hollow : std::initializer_list<const Geometry2d*>{&hollow_box, &hollow_polygon}) {
    // The point (5,3) is 3 from the edge y = 0 and 5 from the side edges, so the nearest edge
    // gives 3.
    EXPECT_DOUBLE_EQ(hollow->distance({5, 3}), 3) << "inside a hollow figure counts as off the edge";
    // Passing true asks for the signed distance, which is negative inside even when the figure is
    // not filled.
    EXPECT_DOUBLE_EQ(hollow->distance({5, 3}, true), -3);
    // The point (13,14) lies 3 right of and 4 below the corner (10,10), so the nearest point is
    // that corner and the 3-4-5 triangle gives 5.
    EXPECT_DOUBLE_EQ(hollow->distance({13, 14}), 5);
    // The centre is 5 from every edge, which is beyond tolerance 2, and a hollow interior does not
    // count as a hit by default.
    EXPECT_FALSE(hollow->hit_test_point({5, 5}, 2));
    EXPECT_TRUE(hollow->hit_test_point({5, 5}, 0, true));
    // The point is 1.5 outside the right edge, within tolerance 2.
    EXPECT_TRUE(hollow->hit_test_point({11.5, 5}, 2));
    EXPECT_EQ(hollow->bounds(), (Rect2d{0, 0, 10, 10}));
    EXPECT_EQ(hollow->vertices().size(), 4U);
  }
  for (const Geometry2d* filled : std::initializer_list<const Geometry2d*>{&filled_box, &filled_polygon}) {
    EXPECT_DOUBLE_EQ(filled->distance({5, 3}), -3);
    EXPECT_TRUE(filled->hit_test_point({5, 5}));
  }
}

TEST(Geometry2d, OpenPolylineIsNeverInside) {
  const Polyline2d line({{0, 0}, {10, 0}, {10, 10}});
  EXPECT_FALSE(line.is_closed());
  EXPECT_DOUBLE_EQ(line.distance({2, 5}, true), 5) << "the missing closing edge is not there";
  EXPECT_FALSE(line.hit_test_point({2, 5}, 4, true));
  EXPECT_TRUE(line.hit_test_segment({5, -3}, {5, 3}));
  EXPECT_FALSE(line.hit_test_segment({-5, 5}, {3, 5}, 1)) << "crosses only where the ring would close";
  EXPECT_EQ(line.bounds(), (Rect2d{0, 0, 10, 10}));
}

TEST(Geometry2d, CircleAndArc) {
  const Circle2d dot({0, 0}, 5, true);
  // The point (3,0) is 2 inside radius 5, so the filled circle reports -2.
  EXPECT_DOUBLE_EQ(dot.distance({3, 0}), -2);
  EXPECT_DOUBLE_EQ(dot.distance({0, 8}), 3);
  EXPECT_TRUE(dot.hit_test_point({0, 4.9}));
  EXPECT_TRUE(dot.hit_test_segment({-1, -1}, {1, 1})) << "wholly inside a filled circle";
  const Circle2d ring({0, 0}, 5, false);
  EXPECT_DOUBLE_EQ(ring.distance({3, 0}), 2);
  // The segment stays within √2 of the centre, so it is at least 5 − √2 ≈ 3.59 from the ring, well
  // beyond tolerance 1.
  EXPECT_FALSE(ring.hit_test_segment({-1, -1}, {1, 1}, 1));
  EXPECT_TRUE(ring.hit_test_segment({-10, 0}, {0, 0}));
  EXPECT_EQ(ring.bounds(), (Rect2d{-5, -5, 10, 10}));

  // The upper half (y < 0) from +x round to -x.
  const Arc2d arc({0, 0}, 10, 0, -std::numbers::pi);
  EXPECT_FALSE(arc.is_closed());
  // The nearest arc point to (0,-4) is the arc's top (0,-10), 6 away.
  EXPECT_NEAR(arc.distance({0, -4}), 6, 1e-9);
  EXPECT_NEAR(arc.distance({0, 4}), std::hypot(10, 4), 1e-9) << "below, the nearest points are the ends";
  // The arc spans y from -10 to 0, so its bounds start at -10 and are 10 high.
  EXPECT_NEAR(arc.bounds().y, -10, 1e-9);
  EXPECT_NEAR(arc.bounds().h, 10, 1e-9);
  EXPECT_TRUE(arc.hit_test_segment({0, -20}, {0, 0}));
  // The line y = 5 is at least 5 from every point of the arc, more than tolerance 1.
  EXPECT_FALSE(arc.hit_test_segment({-20, 5}, {20, 5}, 1));
}

TEST(Geometry2d, GroupTakesItsOutlineFromItsFirstPartAndLeavesLabelsOut) {
  const Group2d group({std::make_shared<Rectangle2d>(Rect2d{0, 0, 100, 50}, false),
                       std::make_shared<Rectangle2d>(Rect2d{0, -20, 60, 16}, true, true)});
  EXPECT_TRUE(group.is_closed());
  EXPECT_FALSE(group.is_filled()) << "the filled label does not fill the shape";
  EXPECT_EQ(group.bounds(), (Rect2d{0, 0, 100, 50}));
  // The point (30,-12) lies inside the label but 12 above the outline's top edge y = 0.
  EXPECT_DOUBLE_EQ(group.distance({30, -12}), 12) << "measured to the outline, not the label";
  // This segment lies wholly inside the label, 15 from the outline, so it misses.
  EXPECT_FALSE(group.hit_test_segment({10, -15}, {20, -15}, 1));
  ASSERT_EQ(group.children().size(), 2U);
  EXPECT_TRUE(group.children()[1]->is_label());
}

}  // namespace
}  // namespace penvas
