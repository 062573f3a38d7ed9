/*
 * Tests the line tool and the line shape util through real pointer input and direct util calls.
 * Clicks and Shift-clicks build and extend a line, and drags with the select tool move vertices or
 * turn create handles into new points, with Ctrl snapping and Shift angle steps. Other tests check
 * the cubic spline's path, geometry and SVG, resizing, and cancelling while pointing. The fixture
 * converts the single line's local vertices to page points, and its drag lets the state settle
 * before the next step.
 */
#include "shapes/line/line_path.hpp"
#include "tools/input_test_support.hpp"

#include <cmath>
#include <numbers>

namespace penvas::testing {
namespace {

class LineToolTest : public InputTest {
 protected:
  void SetUp() override { editor.set_current_tool("line"); }

  // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void; at(0)
  // still throws if there is no line.
  [[nodiscard]] const ShapeRecord& only_line() const {
    const auto lines = shapes_of("line");
    EXPECT_EQ(lines.size(), 1U);
    return *lines.at(0);
  }
  // The line's points in page space, in drawing order.
  [[nodiscard]] std::vector<Vec2> page_points() const {
    const ShapeRecord& line = only_line();
    std::vector<Vec2> out;
    // Vertices are local to the shape, so adding the shape's x and y gives page coordinates.
    for (const Vec2 p : line_vertices(std::get<LineProps>(line.props))) out.push_back({line.x + p.x, line.y + p.y});
    return out;
  }
  void click(double x, double y, const Press& press = {}) {
    down(x, y, press);
    up(x, y, press);
  }
  // After the release comes a move without the press's modifiers, then 300 ms and a frame: longer
  // than the 200 ms shift_up waits, so a modifier held during the drag counts as released.
  void drag(double x0, double y0, double x1, double y1, const Press& press = {}) {
    down(x0, y0, press);
    move((x0 + x1) / 2, (y0 + y1) / 2, press);
    move(x1, y1, press);
    up(x1, y1, press);
    move(x1, y1);
    host.advance_clock(300);
    frame();
  }
  [[nodiscard]] std::vector<ShapeHandle> handles() {
    const ShapeRecord& line = only_line();
    return editor.shape_utils().of("line").get_handles(editor, line);
  }
  // Builds the three-point line (100,100) (200,100) (200,200) with clicks.
  void three_point_line() {
    const Press shift = with_modifiers({.shift = true});
    click(100, 100);
    click(200, 100, shift);
    click(200, 200, shift);
    shift_up();
  }
  // The default 0.11 covers the 0.1 offset a single click gives the second point, which the stored
  // vertices keep (see the resize test).
  static void expect_points(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected, double tolerance = 0.11) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "point " << i;
      EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "point " << i;
    }
  }
};

TEST_F(LineToolTest, ShiftClicksExtendTheLastLineAndEachUndoesInOneStep) {
  click(100, 100);
  // A click alone makes a two-point line whose second point sits 0.1 off on each axis.
  expect_points(page_points(), {{100, 100}, {100.1, 100.1}});
  EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{only_line().id});

  const Press shift = with_modifiers({.shift = true});
  click(200, 100, shift);
  {
    SCOPED_TRACE("the first two points were together: the last one moves");
    expect_points(page_points(), {{100, 100}, {200, 100}});
  }
  click(200, 200, shift);
  expect_points(page_points(), {{100, 100}, {200, 100}, {200, 200}});
  // (201, 201) falls on the last point, so that point moves to it and no new point is added.
  click(201, 201, shift);
  {
    SCOPED_TRACE("a press on the last point moves it");
    expect_points(page_points(), {{100, 100}, {200, 100}, {201, 201}});
  }

  // Each Shift-click is its own undo step.
  editor.undo();
  expect_points(page_points(), {{100, 100}, {200, 100}, {200, 200}});
  editor.undo();
  expect_points(page_points(), {{100, 100}, {200, 100}});
  shift_up();
  click(400, 400);
  EXPECT_EQ(shapes_of("line").size(), 2U) << "a press without Shift starts a new line";
}

TEST_F(LineToolTest, ADragMakesATwoPointLineUndoneInOneStep) {
  drag(100, 100, 300, 150);
  expect_points(page_points(), {{100, 100}, {300, 150}}, 0.01);
  EXPECT_EQ(editor.get_current_tool_id(), "select");
  editor.undo();
  EXPECT_TRUE(shapes_of("line").empty());
}

TEST_F(LineToolTest, DraggingAVertexAndACreateHandle) {
  three_point_line();
  editor.set_current_tool("select");
  // With the select tool, a drag starting on the middle vertex moves that vertex.
  drag(200, 100, 260, 60);
  expect_points(page_points(), {{100, 100}, {260, 60}, {200, 200}});
  editor.undo();
  expect_points(page_points(), {{100, 100}, {200, 100}, {200, 200}});

  // Between the first two points sits a create handle: dragging it adds a point there.
  std::vector<ShapeHandle> creates;
  for (const ShapeHandle& h : handles()) {
    if (h.kind == ShapeHandle::Kind::create) creates.push_back(h);
  }
  // Two create handles for three vertices, one per segment.
  ASSERT_EQ(creates.size(), 2U);
  const ShapeRecord& line = only_line();
  // The first segment runs from x 100 to x 200, so its handle sits at the midpoint, x 150.
  EXPECT_NEAR(line.x + creates[0].point.x, 150, 0.1);
  // The press at (150, 100) lands on that create handle.
  drag(150, 100, 150, 40);
  expect_points(page_points(), {{100, 100}, {150, 40}, {200, 100}, {200, 200}});
  editor.undo();
  expect_points(page_points(), {{100, 100}, {200, 100}, {200, 200}});
}

TEST_F(LineToolTest, DraggedVertexSnapsToOtherShapesWithTheAccelKeyAndTurnsIn15DegreeStepsWithShift) {
  // The corner is at (400, 100) and the top edge lies along y 100.
  editor.create_shape(geo("shape:box", 400, 100));  // 100 × 100
  three_point_line();
  editor.set_current_tool("select");
  // The key goes down once the drag is under way (held at the press it would brush).
  const Press accel = with_modifiers({.ctrl = true});
  // The press carries no Ctrl; only the moves and the release do.
  const auto snapping_drag = [&](double x0, double y0, double x1, double y1) {
    down(x0, y0);
    move((x0 + x1) / 2, (y0 + y1) / 2, accel);
    move(x1, y1, accel);
    EXPECT_EQ(editor.get_snap_indicators().points.size(), 1U) << "the snapped point shows";
    up(x1, y1, accel);
    move(x1, y1);
    host.advance_clock(300);
    frame();
  };
  // (396, 104) is 4 units from the box's corner, which pulls the end point onto it.
  snapping_drag(200, 200, 396, 104);
  {
    SCOPED_TRACE("onto the box's corner");
    expect_points(page_points(), {{100, 100}, {200, 100}, {400, 100}}, 0.11);
  }
  // (452, 96) lies 4 units above the top edge, so only y snaps, to 100.
  snapping_drag(400, 100, 452, 96);
  {
    SCOPED_TRACE("onto the box's top edge");
    expect_points(page_points(), {{100, 100}, {200, 100}, {452, 100}}, 0.11);
  }
  EXPECT_TRUE(editor.get_snap_indicators().empty()) << "indicators go when the drag ends";

  drag(452, 100, 300, 109);
  {
    SCOPED_TRACE("without the key nothing snaps");
    expect_points(page_points(), {{100, 100}, {200, 100}, {300, 109}}, 0.11);
  }

  // Shift turns the last point about its neighbour, the middle point.
  const Press shift = with_modifiers({.shift = true});
  // The angle is measured from the middle point (200, 100) to the dragged end.
  drag(300, 109, 300, 190, shift);
  const auto points = page_points();
  const double angle = std::atan2(points[2].y - points[1].y, points[2].x - points[1].x) * 180 / std::numbers::pi;
  // A zero remainder after division by 15 means the angle is a multiple of 15°.
  EXPECT_NEAR(std::remainder(angle, 15), 0, 1e-6);

  // The line's own far point is a target too.
  snapping_drag(points[2].x, points[2].y, 104, 97);
  EXPECT_NEAR(page_points()[2].x, 100, 1e-6);
  EXPECT_NEAR(page_points()[2].y, 100, 1e-6);
}

TEST_F(LineToolTest, CubicLinesCurveThroughTheirPointsAndExportAsDrawn) {
  three_point_line();
  const ShapeRecord& line = only_line();
  // A copy of the record with spline and dash changed, applied through a partial.
  ShapeRecord cubic = line;
  std::get<LineProps>(cubic.props).spline = "cubic";
  std::get<LineProps>(cubic.props).dash = "dashed";
  editor.update_shapes({ShapePartial::from_record(cubic)});
  const ShapeRecord& curved = only_line();
  const ShapeUtil& util = editor.shape_utils().of("line");
  const PathBuilder path = line_path(std::get<LineProps>(curved.props));
  // Three commands for three vertices, the second of them a cubic.
  ASSERT_EQ(path.commands().size(), 3U);
  EXPECT_EQ(path.commands()[1].type, PathCommand::Type::cubic);
  const GeometryPtr geometry = editor.get_shape_geometry(curved);
  for (const Vec2 p : line_vertices(std::get<LineProps>(curved.props))) {
    EXPECT_LT(geometry->distance(p), 0.01) << "the curve passes through each point";
  }
  // The create handle sits on the curve, off the straight chord.
  const auto all = handles();
  // Index 1 is taken as the create handle between the first two vertices; those lie at local y 0
  // and 0.1, so a y past 1 is off the chord.
  const Vec2 middle = all.at(1).point;
  EXPECT_LT(geometry->distance(middle), 0.5);
  EXPECT_GT(std::abs(middle.y), 1);

  const auto canvas = util.to_svg(editor, curved, SvgRenderContext{});
  SvgRenderContext for_export;
  for_export.for_export = true;
  const auto exported = util.to_svg(editor, curved, for_export);
  ASSERT_TRUE(canvas && exported);
  // The canvas markup and the export markup must match byte for byte.
  EXPECT_EQ(canvas->markup, exported->markup);
  EXPECT_NE(canvas->markup.find("stroke-dasharray"), std::string::npos);
}

TEST_F(LineToolTest, ResizingScalesEveryPointAndMirrorsOnANegativeScale) {
  three_point_line();
  const ShapeRecord& line = only_line();
  ResizeInfo info;
  // The stored local vertices are (0, 0), (100.1, 0.1) and (100.1, 100.1); x times −1 and y times
  // 2 give the expected points.
  info.scale_x = -1;
  info.scale_y = 2;
  const auto resized = editor.shape_utils().of("line").on_resize(editor, line, info);
  ASSERT_TRUE(resized);
  const auto points = line_vertices(std::get<LineProps>(resized->props));
  expect_points(points, {{0, 0}, {-100.1, 0.2}, {-100.1, 200.2}}, 1e-9);
}

TEST_F(LineToolTest, EscapeWhilePointingTakesTheNewLineBack) {
  // The press alone already creates a line; cancel takes it back and keeps the line tool.
  down(100, 100);
  EXPECT_EQ(shapes_of("line").size(), 1U);
  misc(MiscEventName::cancel);
  EXPECT_TRUE(shapes_of("line").empty());
  EXPECT_EQ(editor.get_current_tool_id(), "line");
}

}  // namespace
}  // namespace penvas::testing
