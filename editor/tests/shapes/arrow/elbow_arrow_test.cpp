/*
 * Exercises elbow arrows bound between two 100 × 100 boxes, a at the origin and b at (400, 200).
 * The fixture creates two elbow arrows, binds each one's start to a and its end to b with default
 * binding props, and switches to the select tool. One test drags e1's middle handle to near e2's
 * middle leg and checks whether it snaps there. The other turns box a, binds e1's start precisely
 * to it, and routes e1 directly through arrow_elbow_route using ends resolved from the current
 * bindings.
 */
#include "editor/bindings/arrow_bindings.hpp"
#include "shapes/arrow/arrow_body.hpp"

#include <numbers>
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

// Two elbow arrows from box a to box b; the second's middle leg sits at 0.3.
class ElbowArrowTest : public InputTest {
 protected:
  void SetUp() override {
    for (const auto& [id, x, y] : {std::tuple{"shape:a", 0.0, 0.0}, {"shape:b", 400.0, 200.0}}) {
      ShapePartial p = geo(id, x, y);
      p.props = {{"w", 100}, {"h", 100}};
      editor.create_shape(p);
    }
    for (const char* id : {"shape:e1", "shape:e2"}) {
      ShapePartial p;
      p.id = id;
      p.type = "arrow";
      // Only e2 gets 0.3, so its middle leg sits at a different x from e1's 0.5 and gives e1 a leg
      // to snap onto.
      p.props = {{"kind", "elbow"}, {"elbowMidPoint", std::string(id) == "shape:e2" ? 0.3 : 0.5}};
      editor.create_shape(p);
      for (const auto& [terminal, target] : {std::pair{"start", "shape:a"}, {"end", "shape:b"}}) {
        ArrowBindingProps props;
        props.terminal = terminal;
        arrow_bindings(editor).bind(id, target, props);
      }
    }
    editor.set_current_tool("select");
  }
  // Finds the handle whose id is "middle" among the arrow util's handles and maps its point from
  // shape space to the page; if there is none the test fails and a default point is returned so
  // the caller can carry on.
  [[nodiscard]] PagePoint middle_handle(const std::string& id) {
    const ShapeRecord& arrow = *editor.get_shape(id);
    for (const ShapeHandle& h : editor.shape_utils().of("arrow").get_handles(editor, arrow)) {
      if (h.id == "middle") return editor.get_shape_page_transform(id).apply({h.point.x, h.point.y});
    }
    ADD_FAILURE() << "no middle handle on " << id;
    return {};
  }
  [[nodiscard]] double midpoint(const std::string& id) const {
    return std::get<ArrowProps>(editor.get_shape(id)->props).elbowMidPoint;
  }
};

TEST_F(ElbowArrowTest, TheMiddleLegSnapsOntoAnotherArrowsLegNearby) {
  const double other_x = middle_handle("shape:e2").x;
  // Released 6 units past e2's leg, e1 snaps exactly onto it (midpoint 0.3); released 25 units
  // past, it stays where it was let go, so its midpoint is above 0.3. The second pass starts from
  // where the first left e1.
  for (const auto& [offset, snaps] : {std::pair{6.0, true}, {25.0, false}}) {
    editor.select({"shape:e1"});
    const PagePoint from = middle_handle("shape:e1");
    down(from.x, from.y);
    // y is held fixed through both moves, so only the leg's x changes.
    move((from.x + other_x + offset) / 2, from.y);
    move(other_x + offset, from.y);
    up(other_x + offset, from.y);
    // Lets the clock run past the double-click window before the next press.
    host.advance_clock(1000);
    if (snaps) {
      EXPECT_NEAR(midpoint("shape:e1"), 0.3, 1e-9) << offset;
      EXPECT_NEAR(middle_handle("shape:e1").x, other_x, 1e-6) << offset;
    } else {
      EXPECT_GT(midpoint("shape:e1"), 0.3) << offset;
      EXPECT_NEAR(middle_handle("shape:e1").x, other_x + offset, 1e-6) << offset;
    }
  }
}

// A precise end on a turned shape leaves from the side its anchor faces on
// the page: box a turned a quarter clockwise has its top facing right.
TEST_F(ElbowArrowTest, AnEndOnATurnedShapeLeavesFromTheSideItsAnchorFaces) {
  ShapePartial turn = geo("shape:a");
  turn.rotation = std::numbers::pi / 2;
  editor.update_shape(turn);
  ArrowBindingProps props;
  props.terminal = "start";
  props.isPrecise = true;
  // e1's start is bound again, this time precise, at the top-centre anchor.
  props.normalizedAnchor = {0.5, 0};
  arrow_bindings(editor).bind("shape:e1", "shape:a", props);
  const ShapeRecord& arrow = *editor.get_shape("shape:e1");
  // The route is computed from the arrow's props and its resolved ends without drawing anything;
  // it may be absent, hence the check that follows.
  const auto route = arrow_elbow_route(std::get<ArrowProps>(arrow.props), resolve_arrow_ends(arrow_bindings(editor), arrow));
  ASSERT_TRUE(route && route->points.size() >= 2);
  const Vec2 first = route->points[0];
  const Vec2 second = route->points[1];
  // The first point sits on the anchor at x about 0, and the first leg runs level and to the
  // right, the way the turned top side faces.
  EXPECT_NEAR(first.x, 0, 0.5);
  EXPECT_GT(second.x, first.x);
  EXPECT_NEAR(second.y, first.y, 1e-6);
}

}  // namespace
}  // namespace penvas::testing
