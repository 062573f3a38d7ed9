/*
 * Drives the draw shape through an editor built with page-level stroke widths, checking its
 * display values, SVG output, bounds, indicator path and resize results, plus prop interpolation
 * between two strokes. Each fixture test creates a stroke from points encoded into one free
 * segment. It then renders that stroke through the draw util at a chosen zoom and export flag, and
 * reads single attributes back out of the markup text.
 */
#include "shapes/builtin_shapes.hpp"
#include "builtin/builtin_parts.hpp"
#include "shapes/draw/draw_util.hpp"
#include "shapes/draw/encoding.hpp"
#include "shapes/draw/interpolation.hpp"
#include "support/editor_fixture.hpp"

#include <gtest/gtest.h>

namespace penvas::testing {
namespace {

// Page override of stroke widths by size; xl is 20 here against the theme's 10.
const Json kPageWidths = Json::parse(R"({"draw": {"strokeWidth": {"s": 2, "m": 7, "l": 10, "xl": 20}}})");

class DrawShapeTest : public ::testing::Test {
 protected:
  FakeHost host;
  Editor editor{host, builtin_parts(), EditorOptions{std::nullopt, kPageWidths}};

  // Wraps the points in one free segment, replacing any segments key passed in. Colour defaults to
  // orange and size to xl, so each test passes only what it varies.
  void create(const std::string& id, std::vector<InkPoint> points, Json props = Json::object()) {
    ShapePartial p;
    p.id = id;
    p.type = "draw";
    props["segments"] = Json::array({{{"type", "free"}, {"path", encode_points(points)}}});
    if (!props.contains("color")) props["color"] = "orange";
    if (!props.contains("size")) props["size"] = "xl";
    p.props = std::move(props);
    editor.create_shape(p);
  }
  // Empty when the util draws nothing, as for an open stroke with dash none.
  [[nodiscard]] std::optional<ShapeSvg> svg(const std::string& id, double zoom = 1, bool for_export = false) {
    SvgRenderContext context;
    context.zoom = zoom;
    context.for_export = for_export;
    return util().to_svg(editor, *editor.get_shape(id), context);
  }
  [[nodiscard]] const DrawShapeUtil& util() {
    return dynamic_cast<const DrawShapeUtil&>(editor.shape_utils().of("draw"));
  }
  static std::vector<InkPoint> line() { return {{0, 0, 0.5}, {30, 10, 0.5}, {60, 40, 0.5}, {100, 50, 0.5}}; }
  // The leading space and trailing quote keep stroke from matching inside stroke-width; the value
  // starts name length plus 3 characters after that space. Only the first match is read, and a
  // missing attribute gives the literal <absent> so it compares as text.
  static std::string attr(const std::string& markup, const std::string& name) {
    const auto at = markup.find(" " + name + "=\"");
    if (at == std::string::npos) return "<absent>";
    const auto start = at + name.size() + 3;
    return markup.substr(start, markup.find('"', start) - start);
  }
};

// The rendered width is (20 + 1) x 1 = 21. The second editor, built without options, reads the
// same record and falls back to the theme's width.
TEST_F(DrawShapeTest, ThePagesCustomWidthsWinOverTheThemes) {
  create("shape:a", line(), {{"dash", "solid"}});
  EXPECT_EQ(util().display_values(*editor.get_shape("shape:a"), false).number("strokeWidth"), 20);
  const auto out = svg("shape:a");
  ASSERT_TRUE(out);
  EXPECT_EQ(attr(out->markup, "stroke"), "#e16919") << "orange's solid";
  EXPECT_EQ(attr(out->markup, "stroke-width"), "21") << "(width + 1) x scale";

  FakeHost other_host;
  Editor plain{other_host, builtin_parts()};
  EXPECT_EQ(dynamic_cast<const DrawShapeUtil&>(plain.shape_utils().of("draw"))
                .display_values(*editor.get_shape("shape:a"), false)
                .number("strokeWidth"),
            10)
      << "without the option xl is the theme's 10";
  // A negative width is rejected when the shapes are registered.
  EXPECT_THROW(register_builtin_shapes(plain.shape_utils(), Json::parse(R"({"draw":{"strokeWidth":{"m":-1}}})")),
               std::invalid_argument);
}

TEST_F(DrawShapeTest, DrawsEveryDashStyle) {
  struct Case {
    const char* dash;
    double zoom;
    const char* fill;
    const char* stroke;
    const char* dasharray;
  } cases[] = {
      {"draw", 1, "#e16919", "none", "<absent>"},   // filled partitioned outline
      {"solid", 1, "none", "#e16919", "<absent>"},
      {"dashed", 1, "none", "#e16919", "42 42"},
      {"dotted", 1, "none", "#e16919", "0.1 42"},
      {"dotted", 0.1, "none", "#e16919", "9 42"},  // dots stay visible far out
      {"draw", 0.01, "none", "#e16919", "<absent>"},  // forced solid: a plain line
  };
  // A fresh id per case keeps each dash style on its own shape.
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "shape:d" + std::to_string(n++);
    create(id, line(), {{"dash", c.dash}});
    const auto out = svg(id, c.zoom);
    ASSERT_TRUE(out) << c.dash;
    EXPECT_EQ(attr(out->markup, "fill"), c.fill) << c.dash << " at " << c.zoom;
    EXPECT_EQ(attr(out->markup, "stroke"), c.stroke) << c.dash << " at " << c.zoom;
    EXPECT_EQ(attr(out->markup, "stroke-dasharray"), c.dasharray) << c.dash << " at " << c.zoom;
    EXPECT_NE(attr(out->markup, "d"), "") << c.dash;
  }
  create("shape:none", line(), {{"dash", "none"}});
  EXPECT_FALSE(svg("shape:none")) << "an open stroke without a dash draws nothing";
}

// The loop's last point stops near the first, not on it, and the stroke is marked closed by its
// isClosed prop. A pattern fill returns exactly one def, whose id names the colour and its light
// variant.
TEST_F(DrawShapeTest, FillsClosedStrokesWithTheirFillOrPattern) {
  const std::vector<InkPoint> loop{{0, 0, 0.5}, {100, 0, 0.5}, {100, 100, 0.5}, {0, 100, 0.5}, {2, 2, 0.5}};
  create("shape:semi", loop, {{"isClosed", true}, {"fill", "solid"}, {"dash", "none"}});
  const auto semi = svg("shape:semi");
  ASSERT_TRUE(semi);
  EXPECT_EQ(attr(semi->markup, "fill"), "#f8e2d4") << "the solid fill is the colour's light tint";
  // Matching stroke="# rules out any colour stroke while still allowing stroke="none".
  EXPECT_EQ(semi->markup.find("stroke=\"#"), std::string::npos) << "dash none: only the fill";

  create("shape:pattern", loop, {{"isClosed", true}, {"fill", "pattern"}});
  const auto pattern = svg("shape:pattern");
  ASSERT_TRUE(pattern);
  EXPECT_EQ(attr(pattern->markup, "fill"), "url(#penvas_pattern_orange_light)");
  ASSERT_EQ(pattern->defs.size(), 1U);
  EXPECT_TRUE(pattern->defs[0].starts_with("<pattern id=\"penvas_pattern_orange_light\""));
}

// The line's bounds match its 100 by 50 point extent within 1 on position and 5 on size. A lone
// point at xl becomes a 42 by 42 box centred on the origin, which is a radius of 21.
TEST_F(DrawShapeTest, BoundsFollowThePointsAndADotIsACircleAroundTheOrigin) {
  create("shape:line", line(), {{"isComplete", true}});
  const Box b = *editor.get_shape_page_bounds("shape:line");
  EXPECT_NEAR(b.x, 0, 1);
  EXPECT_NEAR(b.y, 0, 1);
  EXPECT_NEAR(b.w, 100, 5);
  EXPECT_NEAR(b.h, 50, 5);

  create("shape:dot", {{0, 0, 0.5}});
  EXPECT_EQ(*editor.get_shape_page_bounds("shape:dot"), (Box{-21, -21, 42, 42}));

  // Dots jitter by the id, but each dot stays the same.
  create("shape:dot2", {{0, 0, 0.5}});
  EXPECT_EQ(svg("shape:dot")->markup, svg("shape:dot")->markup);
  EXPECT_NE(svg("shape:dot")->markup, svg("shape:dot2")->markup);
  // Even a single-point stroke yields an indicator path starting with a move.
  EXPECT_TRUE(util().indicator_path(*editor.get_shape("shape:dot"), 1).starts_with("M"));
}

// Resize multiplies each factor into the stored one: scaleX 2 x -0.5 = -1, scaleY becomes 3, and a
// zero factor gives no change. Export wraps the markup in scale(0.5), the inverse of scale 2.
TEST_F(DrawShapeTest, ResizeAccumulatesFactorsAndExportsUndoTheScale) {
  create("shape:a", line(), {{"scaleX", 2}, {"scale", 2}});
  ResizeInfo info;
  info.scale_x = -0.5;
  info.scale_y = 3;
  const auto out = util().on_resize(editor, *editor.get_shape("shape:a"), info);
  ASSERT_TRUE(out);
  EXPECT_DOUBLE_EQ(std::get<DrawProps>(out->props).scaleX, -1);
  EXPECT_DOUBLE_EQ(std::get<DrawProps>(out->props).scaleY, 3);
  info.scale_y = 0;
  EXPECT_FALSE(util().on_resize(editor, *editor.get_shape("shape:a"), info)) << "a zero factor is ignored";

  const auto exported = svg("shape:a", 1, true);
  ASSERT_TRUE(exported);
  EXPECT_TRUE(exported->markup.starts_with("<g transform=\"scale(0.5)\">"));
}

// From has two points and to has three, so from is padded with its last point (10, 0, 0.5). At t
// 0.5 the third point is halfway to (40, 10), giving (25, 5), and the second pressure is halfway
// from 0.5 to 1. Colour comes from the nearer end, black at 0.5 and red at 0.75, while scale is
// interpolated to 2.
TEST(DrawInterpolation, PairsPointsPaddingTheShorterStrokeAndTakesTheNearerEndsProps) {
  DrawProps from;
  from.segments = {{"free", encode_points(std::vector<InkPoint>{{0, 0, 0.5}, {10, 0, 0.5}})}};
  DrawProps to;
  to.color = "red";
  to.scale = 3;
  to.segments = {{"free", encode_points(std::vector<InkPoint>{{0, 10, 0.5}, {20, 10, 1}, {40, 10, 1}})}};
  const DrawProps mid = interpolated_draw_props(from, to, 0.5);
  EXPECT_EQ(mid.color, "black");
  EXPECT_DOUBLE_EQ(mid.scale, 2);
  const auto points = decode_points(mid.segments.at(0).path);
  ASSERT_EQ(points.size(), 3U);
  EXPECT_NEAR(points[2].x, 25, 1e-2);  // (10 padded) halfway to 40
  EXPECT_NEAR(points[2].y, 5, 1e-2);
  EXPECT_NEAR(*points[1].z, 0.75, 1e-2);
  EXPECT_EQ(interpolated_draw_props(from, to, 0.75).color, "red");
}

}  // namespace
}  // namespace penvas::testing
