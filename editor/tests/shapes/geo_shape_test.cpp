/*
 * Tests the geo shape in two parts. First the outline builder is checked on its own: vertex
 * positions for polygon kinds, internal lines for the check and x boxes, closure and containment
 * for every kind, and cloud bumps seeded by the shape id. Then geo shapes in an editor are tested
 * for a rich-text label that grows the shape or limits how far it shrinks, Alt double-click
 * swapping rectangle and check-box, and SVG output following dash and fill. The corners helper
 * reads the first sub-path's points, so outlines are compared vertex by vertex within 1e-9.
 */
#include "shapes/geo/geo_outline.hpp"
#include "shapes/geo/geo_util.hpp"
#include "support/editor_fixture.hpp"
#include "text/rich_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace penvas::testing {
namespace {

// Every kind the closure test builds; any other name, such as blob, throws.
constexpr std::array<std::string_view, 20> kKinds{
    "rectangle", "ellipse",    "triangle",  "diamond",     "pentagon",   "hexagon",  "octagon",
    "star",      "rhombus",    "rhombus-2", "oval",        "trapezoid",  "arrow-left", "arrow-right",
    "arrow-up",  "arrow-down", "x-box",     "check-box",   "cloud",      "heart"};

// The outline's corners, in order, from the first sub-path's commands.
std::vector<Vec2> corners(const PathBuilder& path) {
  std::vector<Vec2> out;
  for (const PathCommand& command : path.commands()) {
    // A second move starts another sub-path, so collection stops there; close commands are skipped
    // so only drawn corners count.
    if (command.type == PathCommand::Type::move && !out.empty()) break;
    if (!command.is_close) out.push_back(command.point);
  }
  return out;
}

void expect_points(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected, std::string_view kind) {
  // ASSERT in a void helper returns from the helper only, so the calling test carries on.
  ASSERT_EQ(actual.size(), expected.size()) << kind;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << kind << " point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << kind << " point " << i;
  }
}

// Expected vertices go round from the first listed corner on a y-down page. At these sizes the
// slanted shapes inset 38 of 200, and each arrow has a 38-deep head with a shaft inset 16 of 100
// on each side.
TEST(GeoOutline, PolygonKindsHaveTheirVertices) {
  struct Case {
    std::string_view kind;
    double w, h;
    std::vector<Vec2> vertices;
  };
  const std::vector<Case> cases{
      {"rectangle", 120, 80, {{0, 0}, {120, 0}, {120, 80}, {0, 80}}},
      {"triangle", 120, 80, {{60, 0}, {120, 80}, {0, 80}}},
      {"diamond", 120, 80, {{60, 0}, {120, 40}, {60, 80}, {0, 40}}},
      {"rhombus", 200, 100, {{38, 0}, {200, 0}, {162, 100}, {0, 100}}},
      {"rhombus-2", 200, 100, {{0, 0}, {162, 0}, {200, 100}, {38, 100}}},
      {"trapezoid", 200, 100, {{38, 0}, {162, 0}, {200, 100}, {0, 100}}},
      {"arrow-right", 200, 100, {{0, 16}, {162, 16}, {162, 0}, {200, 50}, {162, 100}, {162, 84}, {0, 84}}},
      {"arrow-left", 200, 100, {{200, 16}, {38, 16}, {38, 0}, {0, 50}, {38, 100}, {38, 84}, {200, 84}}},
      {"arrow-up", 100, 200, {{16, 200}, {16, 38}, {0, 38}, {50, 0}, {100, 38}, {84, 38}, {84, 200}}},
      {"arrow-down", 100, 200, {{16, 0}, {16, 162}, {0, 162}, {50, 200}, {100, 162}, {84, 162}, {84, 0}}},
  };
  for (const Case& c : cases) {
    expect_points(corners(build_geo_outline({.kind = c.kind, .w = c.w, .h = c.h})), c.vertices, c.kind);
  }
  // Regular polygons and the star stand on a vertex at the top middle and
  // fill the box.
  for (const std::string_view kind : {"pentagon", "hexagon", "octagon", "star"}) {
    const auto points = corners(build_geo_outline({.kind = kind, .w = 200, .h = 190}));
    EXPECT_EQ(points.size(), kind == "pentagon" ? 5U : kind == "hexagon" ? 6U : kind == "octagon" ? 8U : 10U);
    EXPECT_NEAR(points[0].x, 100, 1e-9) << kind;
    EXPECT_NEAR(points[0].y, 0, 1e-9) << kind;
    // Rect2d::around gives the points' box, which must be exactly 200 by 190, so the polygons are
    // stretched to the box rather than kept regular.
    const Rect2d bounds = Rect2d::around(points);
    EXPECT_NEAR(bounds.w, 200, 1e-9) << kind;
    EXPECT_NEAR(bounds.h, 190, 1e-9) << kind;
  }
}

TEST(GeoOutline, CheckMarkAndDiagonalsAreInternalLines) {
  // The first five commands are the box and its close, so the mark starts at command 5. Its points
  // fit an 82-unit square inset 9 from each side. Because the mark is flagged internal, it is left
  // out of to_d when the third argument is true.
  const PathBuilder check = build_geo_outline({.kind = "check-box", .w = 100, .h = 100, .filled = true});
  std::vector<Vec2> mark;
  for (std::size_t i = 5; i < check.commands().size(); ++i) mark.push_back(check.commands()[i].point);
  // A centred 82-unit square from (9, 9).
  expect_points(mark, {{29.5, 51.64}, {45.9, 76.24}, {76.24, 27.04}}, "check-box");
  EXPECT_TRUE(check.commands()[5].geometry.internal);
  EXPECT_EQ(check.to_d(0, PathBuilder::npos, true), "M0,0 L100,0 L100,100 L0,100 L0,0 Z");

  // Collects the x-box's points after the same five box commands, for one dash style.
  const auto diagonal_ends = [](DashStyle dash) {
    const PathBuilder path = build_geo_outline({.kind = "x-box", .w = 100, .h = 100, .dash = dash, .stroke_width = 10});
    std::vector<Vec2> out;
    for (std::size_t i = 5; i < path.commands().size(); ++i) out.push_back(path.commands()[i].point);
    return out;
  };
  expect_points(diagonal_ends(DashStyle::solid), {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, "x-box solid");
  // Dashed diagonals meet at the centre, so their dashes cross there.
  expect_points(diagonal_ends(DashStyle::dashed), {{0, 0}, {50, 50}, {100, 100}, {100, 0}, {50, 50}, {0, 100}},
                "x-box dashed");
  // Hand-drawn ones stop 0.62 × the stroke width short of the rounded corners.
  const double k = 6.2 / std::sqrt(2.0);
  // The 0.62 x 10 = 6.2 is measured along each 45-degree diagonal, so every coordinate moves in by
  // 6.2 / sqrt 2, about 4.38.
  expect_points(diagonal_ends(DashStyle::draw), {{k, k}, {100 - k, 100 - k}, {100 - k, k}, {k, 100 - k}},
                "x-box draw");
  // With no_stroke the diagonals are dropped and only the box's five commands remain.
  EXPECT_EQ(build_geo_outline({.kind = "x-box", .no_stroke = true}).commands().size(), 5U);
}

TEST(GeoOutline, EveryKindIsAClosedFigureInsideItsBox) {
  for (const std::string_view kind : kKinds) {
    for (const auto& [w, h] : {std::pair{300.0, 180.0}, std::pair{60.0, 240.0}}) {
      // Every kind is built wide and tall, filled, and with a fixed id so the cloud's bumps come
      // out the same each run.
      const PathBuilder path = build_geo_outline({.kind = kind, .w = w, .h = h, .filled = true, .id = "shape:a"});
      const GeometryPtr geometry = path.to_geometry();
      const Rect2d bounds = geometry->bounds();
      // A cloud's bumps may swell a little past the box.
      const double slack = kind == "cloud" ? 0.01 * std::min(w, h) : 1e-6;
      EXPECT_GE(bounds.x, -slack) << kind;
      EXPECT_GE(bounds.y, -slack) << kind;
      EXPECT_LE(bounds.max_x(), w + slack) << kind;
      EXPECT_LE(bounds.max_y(), h + slack) << kind;
      // Outlines reach (nearly) every side of the box.
      EXPECT_GT(bounds.w, 0.85 * w) << kind << " " << w << "x" << h;
      EXPECT_GT(bounds.h, 0.85 * h) << kind << " " << w << "x" << h;
      EXPECT_TRUE(geometry->is_closed()) << kind;
      EXPECT_TRUE(geometry->hit_test_point({w / 2, h / 2})) << kind << ": filled, so its middle is hit";
    }
  }
  // The inner catch checks that the message names the unknown kind, then rethrows so EXPECT_THROW
  // still sees the logic_error.
  EXPECT_THROW(
      {
        try {
          (void)build_geo_outline({.kind = "blob"});
        } catch (const std::logic_error& error) {
          EXPECT_STREQ(error.what(), "Unknown geo type: blob");
          throw;
        }
      },
      std::logic_error);
}

TEST(GeoOutline, CloudBumpsFollowTheShapeId) {
  const auto cloud = [](std::string_view id) {
    return build_geo_outline({.kind = "cloud", .w = 300, .h = 180, .id = id}).to_d();
  };
  EXPECT_EQ(cloud("shape:a"), cloud("shape:a"));
  EXPECT_NE(cloud("shape:a"), cloud("shape:b"));
  // 300 × 180 at size m: a stadium perimeter of about 805 in 70-unit bumps.
  const PathBuilder path = build_geo_outline({.kind = "cloud", .w = 300, .h = 180, .id = "shape:a"});
  // Cubic pieces flagged merge_with_previous continue the bump before them, so only the others are
  // counted; 805 / 70 is about 11.5, and the expected count is 12.
  int arcs = 0;
  for (const PathCommand& command : path.commands()) {
    if (command.type == PathCommand::Type::cubic && !command.options.merge_with_previous) ++arcs;
  }
  EXPECT_EQ(arcs, 12);
}

// Geo shapes in a live editor, built and updated through partials from the fixture's geo() helper.
class GeoShapeTest : public EditorTest {
 protected:
  void create(const std::string& id, double w, double h) {
    ShapePartial partial = geo(id);
    partial.props = Json{{"w", w}, {"h", h}};
    editor.create_shape(partial);
  }
  // Sends the shape's current x and y along with the label, so the update carries the position it
  // already has.
  void set_label(const std::string& id, const std::string& text) {
    ShapePartial partial = geo(id, editor.get_shape(id)->x, editor.get_shape(id)->y);
    partial.props = Json{{"richText", plain_text_to_rich_text(text)}};
    editor.update_shape(partial);
  }
  // std::get throws std::bad_variant_access if the shape's props are not geo props.
  [[nodiscard]] const GeoProps& props(const std::string& id) const {
    return std::get<GeoProps>(editor.get_shape(id)->props);
  }
};

// For Hi, one 22-unit line at 1.35 line height plus 32 padding is 61.7. In the 200 by 100 box a
// long label wraps and adds growY instead of changing w or h. The geometry's height is then h +
// growY, and clearing the label resets growY.
TEST_F(GeoShapeTest, ALabelGrowsTheShapeToFitIt) {
  create("shape:small", 40, 40);
  set_label("shape:small", "Hi");
  EXPECT_GE(props("shape:small").w, 51);
  EXPECT_GE(props("shape:small").h, 51);
  EXPECT_GE(props("shape:small").h, 22 * 1.35 + 32) << "one line and its padding";

  create("shape:box", 200, 100);
  set_label("shape:box", "one two");
  EXPECT_EQ(props("shape:box").h, 100) << "a line fits";
  set_label("shape:box", "one two three four five six seven eight nine ten eleven twelve");
  const GeoProps& grown = props("shape:box");
  EXPECT_EQ(grown.w, 200) << "the label wraps rather than widening the shape";
  EXPECT_EQ(grown.h, 100);
  EXPECT_GT(grown.growY, 0) << "more lines grow the shape below its own height";
  const Rect2d bounds = editor.get_shape_geometry(*editor.get_shape("shape:box"))->bounds();
  EXPECT_DOUBLE_EQ(bounds.h, grown.h + grown.growY);
  // The label's box lies inside the grown shape.
  const GeometryPtr geometry = editor.get_shape_geometry(*editor.get_shape("shape:box"));
  // Two children, the second being the label, whose bottom must not pass the grown height.
  ASSERT_EQ(geometry->children().size(), 2U);
  EXPECT_TRUE(geometry->children()[1]->is_label());
  EXPECT_LE(geometry->children()[1]->bounds().max_y(), grown.h + grown.growY + 1e-9);

  set_label("shape:box", "");
  EXPECT_EQ(props("shape:box").growY, 0) << "an empty label gives the grown height back";
}

// Dragging the left handle by 0.05 about the right edge would leave a width of 200 x 0.05 = 10.
// The label holds it at 51 or more, below 100, with the right edge unchanged, and label_size at
// the new width must fit within w and h + growY.
TEST_F(GeoShapeTest, ALabelledShapeShrinksNoSmallerThanItsLabel) {
  create("shape:a", 200, 100);
  set_label("shape:a", "Sign in");
  const GeoProps before = props("shape:a");
  const double right = editor.get_shape("shape:a")->x + before.w;
  ResizeShapeOptions options;
  options.mode = ResizeMode::resize_bounds;
  options.drag_handle = ResizeHandle::left;
  options.scale_origin = PagePoint{right, 0};
  editor.resize_shape("shape:a", {0.05, 1}, options);
  const GeoProps& after = props("shape:a");
  EXPECT_GE(after.w, 51);
  EXPECT_LT(after.w, 100) << "it did shrink";
  EXPECT_NEAR(editor.get_shape("shape:a")->x + after.w, right, 1e-9) << "the far side stays put";
  const auto& util = static_cast<const GeoShapeUtil&>(editor.shape_utils().of("geo"));
  const MeasuredSize label = util.label_size(editor, *editor.get_shape("shape:a"), after.w);
  EXPECT_GE(after.w, label.w);
  EXPECT_GE(after.h + after.growY, label.h) << "the label, wrapped narrower, still fits";
}

TEST_F(GeoShapeTest, AltDoubleClickTogglesRectangleAndCheckBox) {
  create("shape:a", 100, 100);
  const ShapeUtil& util = editor.shape_utils().of("geo");
  EXPECT_FALSE(util.on_double_click(editor, *editor.get_shape("shape:a")).has_value()) << "without Alt: edit";
  // The Alt key-down goes through the editor, since on_double_click gets only the editor and the
  // shape.
  editor.dispatch(KeyEvent{KeyEventName::key_down, "Alt", "AltLeft", {.alt = true}});
  const auto toggled = util.on_double_click(editor, *editor.get_shape("shape:a"));
  ASSERT_TRUE(toggled.has_value());
  EXPECT_EQ(std::get<GeoProps>(toggled->props).geo, "check-box");
  // The returned record is passed straight back in without being stored, so the toggle is checked
  // in both directions.
  const auto back = util.on_double_click(editor, *toggled);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(std::get<GeoProps>(back->props).geo, "rectangle");
}

// Each call patches dash and fill, then renders for export. Dashed with no fill gives a dasharray
// and no fill path. Draw with a pattern fill gives one pattern def and the same markup twice. Dash
// none with a solid fill has no stroke-width at all.
TEST_F(GeoShapeTest, DrawingFollowsTheDashAndFill) {
  create("shape:a", 100, 60);
  const ShapeUtil& util = editor.shape_utils().of("geo");
  const auto svg_of = [&](Json patch) {
    ShapePartial partial = geo("shape:a");
    partial.props = std::move(patch);
    editor.update_shape(partial);
    SvgRenderContext context;
    context.for_export = true;
    return util.to_svg(editor, *editor.get_shape("shape:a"), context);
  };
  const auto dashed = svg_of({{"dash", "dashed"}, {"fill", "none"}});
  ASSERT_TRUE(dashed.has_value());
  EXPECT_NE(dashed->markup.find("stroke-dasharray"), std::string::npos);
  EXPECT_EQ(dashed->markup.find("stroke=\"none\""), std::string::npos) << "hollow: no fill path";

  const auto patterned = svg_of({{"dash", "draw"}, {"fill", "pattern"}});
  ASSERT_TRUE(patterned.has_value());
  ASSERT_EQ(patterned->defs.size(), 1U);
  EXPECT_NE(patterned->markup.find("fill=\"url(#penvas_geo_pattern_black_pattern_light)\""), std::string::npos);
  // The same shape draws the same way every time (its id seeds the jitter).
  EXPECT_EQ(patterned->markup, svg_of({{"dash", "draw"}, {"fill", "pattern"}})->markup);

  const auto outline_only = svg_of({{"dash", "none"}, {"fill", "solid"}});
  ASSERT_TRUE(outline_only.has_value());
  EXPECT_EQ(outline_only->markup.find("stroke-width"), std::string::npos);
}

}  // namespace
}  // namespace penvas::testing
