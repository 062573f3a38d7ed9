#include "editor/bindings/arrow_bindings.hpp"
#include "tools/input_test_support.hpp"

#include <regex>

namespace penvas::testing {
namespace {

class ArrowEndDetailsTest : public InputTest {
 protected:
  void box(const std::string& id, double x, double y, const std::string& parent = {}) {
    ShapePartial p = geo(id, x, y);
    p.props = {{"w", 100}, {"h", 100}, {"fill", "solid"}};
    if (!parent.empty()) p.parentId = parent;
    editor.create_shape(p);
  }
  void draw_arrow(double from_x, double from_y, double to_x, double to_y) {
    editor.set_current_tool("arrow");
    down(from_x, from_y);
    move((from_x + to_x) / 2, (from_y + to_y) / 2);
    move(to_x, to_y);
    up(to_x, to_y);
    host.advance_clock(1000);
  }
  [[nodiscard]] const ShapeRecord& arrow() const { return *shapes_of("arrow").front(); }
  [[nodiscard]] PagePoint page_end() const {
    const RecordPoint& p = std::get<ArrowProps>(arrow().props).end;
    return editor.get_shape_page_transform(arrow().id).apply({p.x, p.y});
  }
  [[nodiscard]] std::vector<std::string> hinted() const { return editor.get_current_page_state().hintingShapeIds; }
};

// Pressing a bound end (before any drag) already outlines what it is bound to.
TEST_F(ArrowEndDetailsTest, PressingABoundEndHintsItsTarget) {
  box("shape:a", 0, 0);
  box("shape:b", 300, 0);
  draw_arrow(50, 50, 350, 50);
  ASSERT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{arrow().id});
  // The end's handle sits on its anchor, b's centre.
  down(350, 50);
  EXPECT_EQ(editor.get_path(), "select.pointing_shape_handle");
  EXPECT_EQ(hinted(), std::vector<std::string>{"shape:b"});
  up(350, 50);
  EXPECT_TRUE(hinted().empty());
}

// A bound shape moved past its frame's edge is cut off there; the arrow
// stops at the edge (less the head's gap), not at the hidden shape.
TEST_F(ArrowEndDetailsTest, AnEndOnAShapeClippedByAFrameStopsAtTheFrameEdge) {
  ShapePartial frame;
  frame.id = "shape:f";
  frame.type = "frame";
  frame.x = 0;
  frame.y = 300;
  frame.props = {{"w", 400}, {"h", 300}};
  editor.create_shape(frame);
  box("shape:c", 150, 100, "shape:f");
  ShapePartial p;
  p.id = "shape:arrow";
  p.type = "arrow";
  p.x = -200;
  p.y = 450;
  p.props = Json::parse(R"({"start": {"x": 0, "y": 0}, "end": {"x": 400, "y": 0}})");
  editor.create_shape(p);
  ArrowBindingProps bound;
  bound.terminal = "end";
  arrow_bindings(editor).bind("shape:arrow", "shape:c", bound);
  EXPECT_NEAR(page_end().x, 150 - 13.5, 0.01);

  ShapePartial out;
  out.id = "shape:c";
  out.type = "geo";
  out.x = 450;
  editor.update_shape(out);
  EXPECT_NEAR(page_end().x, 400 - 13.5, 0.01);
  EXPECT_NEAR(page_end().y, 450, 0.01);
}

// The body's dashes are fitted to its length (a whole dash at each end),
// and the canvas draws exactly what an export does.
TEST_F(ArrowEndDetailsTest, DashStylesAreFittedAndTheCanvasMatchesTheExport) {
  ShapePartial p;
  p.id = "shape:arrow";
  p.type = "arrow";
  p.props = Json::parse(R"({"start": {"x": 0, "y": 0}, "end": {"x": 400, "y": 0}, "dash": "dashed"})");
  editor.create_shape(p);
  const ShapeUtil& util = editor.shape_utils().of("arrow");
  const ShapeRecord& shape = *editor.get_shape("shape:arrow");
  SvgRenderContext canvas;
  SvgRenderContext exported;
  exported.for_export = true;
  const auto on_canvas = util.to_svg(editor, shape, canvas);
  const auto in_export = util.to_svg(editor, shape, exported);
  ASSERT_TRUE(on_canvas && in_export);
  EXPECT_EQ(on_canvas->markup, in_export->markup);

  std::smatch m;
  const std::regex dashes(R"re(stroke-dasharray="([0-9.]+) ([0-9.]+)" stroke-dashoffset="([0-9.-]+)")re");
  ASSERT_TRUE(std::regex_search(on_canvas->markup, m, dashes)) << on_canvas->markup;
  const double dash = std::stod(m[1]);
  const double gap = std::stod(m[2]);
  const int n = static_cast<int>(std::lround((400 + gap) / (dash + gap)));
  EXPECT_NEAR(n * dash + (n - 1) * gap, 400, 0.01);
  EXPECT_EQ(std::stod(m[3]), 0);
}

}  // namespace
}  // namespace penvas::testing
