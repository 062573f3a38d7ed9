#include "editor/bindings/arrow_bindings.hpp"
#include "shapes/arrow/arrow_binding_util.hpp"
#include "support/editor_fixture.hpp"

namespace penvas::testing {
namespace {

// Where a precise end lands on a 100 × 100 box at (0, 0) and on a 20 × 20
// box at (300, 0), for elbow and arc arrows.
TEST(EndTargetSnap, PreciseEndsSnapToEdgesSidePointsAndCentres) {
  FakeHost host;
  Editor editor{host, builtin_parts()};
  for (const auto& [id, x, size] : {std::tuple{"shape:big", 0.0, 100.0}, {"shape:small", 300.0, 20.0}}) {
    ShapePartial p;
    p.id = id;
    p.type = "geo";
    p.x = x;
    p.props = {{"w", size}, {"h", size}, {"fill", "solid"}};
    editor.create_shape(p);
  }
  for (const char* kind : {"elbow", "arc"}) {
    ShapePartial p;
    p.id = std::string("shape:") + kind;
    p.type = "arrow";
    p.x = 600;
    p.y = 600;
    p.props = {{"kind", kind}};
    editor.create_shape(p);
  }
  struct Case {
    const char* kind;
    Vec2 pointer;
    const char* snap;
    Vec2 anchor;
  };
  const Case cases[] = {
      {"elbow", {30, 30}, "none", {0.3, 0.3}},
      {"elbow", {20, 4}, "edge", {0.2, 0}},
      // Near the vertical centre line: onto the nearer side point.
      {"elbow", {52, 30}, "edge-point", {0.5, 0}},
      {"elbow", {70, 53}, "edge-point", {1, 0.5}},
      {"elbow", {55, 50}, "center", {0.5, 0.5}},
      // The small box's side points are too near its centre to offer.
      {"elbow", {311, 3}, "edge", {0.55, 0}},
      {"arc", {52, 30}, "none", {0.52, 0.3}},
  };
  ArrowWorld& world = arrow_bindings(editor);
  for (const Case& c : cases) {
    const ShapeRecord& arrow = *editor.get_shape(std::string("shape:") + c.kind);
    const auto target = find_end_target(world, arrow, "end", c.pointer, true);
    ASSERT_TRUE(target) << c.kind << " " << c.pointer.x << "," << c.pointer.y;
    EXPECT_EQ(target->props.snap, c.snap) << c.kind << " " << c.pointer.x << "," << c.pointer.y;
    EXPECT_NEAR(target->props.normalizedAnchor.x, c.anchor.x, 1e-6) << c.kind << " " << c.pointer.x;
    EXPECT_NEAR(target->props.normalizedAnchor.y, c.anchor.y, 1e-6) << c.kind << " " << c.pointer.y;
  }
}

}  // namespace
}  // namespace penvas::testing
