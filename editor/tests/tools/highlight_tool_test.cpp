/*
 * Exercises the highlight tool by driving strokes through InputTest's event helpers and then
 * reading the highlight shapes they leave on the page. The tests cover how a long run splits into
 * shapes, the SVG's two layers, the order of those layers in an export over a screenshot, and what
 * a single press produces. SetUp picks the tool before each test, and the static helpers read
 * HighlightProps out of each shape's props variant.
 */
#include <cmath>
#include <numbers>

#include "export/svg_export.hpp"
#include "support/screenshot_import.hpp"
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

class HighlightToolTest : public InputTest {
 protected:
  void SetUp() override { editor.set_current_tool("highlight"); }

  // std::get throws std::bad_variant_access if the props hold another alternative, so callers pass
  // only shapes taken from shapes_of("highlight").
  [[nodiscard]] static const HighlightProps& highlight(const ShapeRecord* shape) {
    return std::get<HighlightProps>(shape->props);
  }
  // Sums the decoded points of every segment, so the count does not depend on how a shape's path
  // is split into segments.
  [[nodiscard]] static std::size_t point_count(const ShapeRecord* shape) {
    std::size_t n = 0;
    for (const auto& segment : highlight(shape).segments) n += decode_points(segment.path).size();
    return n;
  }
};

TEST_F(HighlightToolTest, ALongRunSplitsAt600PointsIntoShapesOneUndoRemoves) {
  std::vector<PagePoint> run;
  // x steps by one unit per point and y alternates between 100 and 101; the run is 700 points, 100
  // past the split.
  for (int i = 0; i < 700; ++i) run.push_back({10.0 + i, 100.0 + (i % 2)});
  stroke(run);

  const auto shapes = shapes_of("highlight");
  ASSERT_EQ(shapes.size(), 2U);
  // 601 is the 600-point limit plus one point.
  EXPECT_EQ(point_count(shapes[0]), 601U);
  EXPECT_TRUE(highlight(shapes[0]).isComplete);
  EXPECT_TRUE(highlight(shapes[1]).isComplete);
  // The second shape goes on from where the first ended.
  const auto last = decode_last_point(highlight(shapes[0]).segments.back().path);
  ASSERT_TRUE(last);
  // A shape's points are stored relative to its x and y, so the last point's page position is the
  // origin plus the decoded offset.
  EXPECT_NEAR(shapes[0]->x + last->x, shapes[1]->x, 0.01);
  EXPECT_NEAR(shapes[0]->y + last->y, shapes[1]->y, 0.01);

  // One undo removing both shapes means the whole run, split or not, is a single history step.
  editor.undo();
  EXPECT_TRUE(shapes_of("highlight").empty());
}

TEST_F(HighlightToolTest, DrawsAnUnderlayBeneathAndAFaintLayerInPlaceAtTheHighlighterWidth) {
  editor.set_style_for_next_shapes("penvas:color", "yellow");
  stroke({{0, 0}, {40, 0}, {80, 10}});
  const ShapeRecord* shape = shapes_of("highlight").at(0);
  const auto svg = editor.shape_utils().of("highlight").to_svg(editor, *shape, SvgRenderContext{});
  ASSERT_TRUE(svg);
  ASSERT_TRUE(svg->background);
  EXPECT_NE(svg->markup.find("opacity=\"0.35\""), std::string::npos) << svg->markup;
  EXPECT_NE(svg->background->find("opacity=\"0.82\""), std::string::npos) << *svg->background;
  // The width is matched as exact formatted text, so a change in number formatting fails this
  // check too.
  EXPECT_NE(svg->markup.find("stroke-width=\"26.88\""), std::string::npos) << svg->markup;
  // The same drawing in both layers, only the opacity differs.
  std::string under = *svg->background;
  // Four characters is the length of "0.82"; after swapping the first occurrence, the strings can
  // match only if opacity is the one difference.
  under.replace(under.find("0.82"), 4, "0.35");
  EXPECT_EQ(under, svg->markup);
}

TEST_F(HighlightToolTest, OnTheScreenshotTheUnderlayLiesBeneathTheImage) {
  // The stroke lies inside the 400 × 300 screenshot, which is why the highlight is expected under
  // the screenshot frame.
  import_screenshot(editor, 400, 300);
  stroke({{50, 50}, {150, 50}});
  const ShapeRecord* shape = shapes_of("highlight").at(0);
  ASSERT_EQ(shape->parentId, "shape:screenshot-frame");
  const auto result = export_svg(editor, {}, ExportOptions{}, "export_1_");
  ASSERT_TRUE(result);
  const std::string& svg = result->svg;
  const auto under = svg.find("opacity=\"0.82\"");
  const auto image = svg.find("<image");
  const auto over = svg.find("opacity=\"0.35\"");
  ASSERT_NE(under, std::string::npos);
  ASSERT_NE(image, std::string::npos);
  ASSERT_NE(over, std::string::npos);
  // Offsets in the SVG text stand for paint order: the underlay comes first, then the image, then
  // the faint layer.
  EXPECT_LT(under, image);
  EXPECT_LT(image, over);
}

TEST_F(HighlightToolTest, ADotIsACircleOfHalfTheWidthWithNoHandles) {
  // A press and release at one point with no move in between makes a dot.
  down(100, 100);
  up(100, 100);
  const ShapeRecord* dot = shapes_of("highlight").at(0);
  const ShapeUtil& util = editor.shape_utils().of("highlight");
  EXPECT_TRUE(util.hide_resize_handles(*dot));
  EXPECT_TRUE(util.hide_selection_bounds_fg(*dot));
  // Half of 26.88 is 13.44, so with no margin a point 13 units from the centre is inside and one
  // 14 units away is outside.
  EXPECT_TRUE(editor.hit_testing().is_point_in_shape(*dot, {100 + 13, 100}, false, 0));
  EXPECT_FALSE(editor.hit_testing().is_point_in_shape(*dot, {100 + 14, 100}, false, 0));
}

}  // namespace
}  // namespace penvas::testing
