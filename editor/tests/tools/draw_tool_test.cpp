/*
 * Drives the draw tool through the shared InputTest fixture and checks the draw shapes it leaves
 * behind. Each test feeds presses, moves and releases through the fixture helpers, then reads
 * shapes back with shapes_of, draw and segment_points. Segment points are relative to the shape's
 * x and y. Tests advance the host clock between gestures so separate clicks are not joined into a
 * click sequence, and they call frame() after raw dispatches so queued input is processed. The
 * circle helper supplies closed paths for the closed-stroke checks.
 */
#include <cmath>
#include <numbers>

#include "tools/input_test_support.hpp"
#include "tools/select_tool/handles.hpp"

namespace penvas::testing {
namespace {

class DrawToolTest : public InputTest {
 protected:
  // Every test here starts in the draw tool, so the first press draws unless the test switches
  // tools.
  void SetUp() override { editor.set_current_tool("draw"); }

  // A circle of `radius` around (cx, cy), starting and ending at angle 0.
  static std::vector<PagePoint> circle(double cx, double cy, double radius, int steps = 40) {
    std::vector<PagePoint> out;
    for (int i = 0; i <= steps; ++i) {
      const double a = 2 * std::numbers::pi * i / steps;
      out.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return out;
  }
};

// A press and release in place still commits a shape: one free segment holding a single point with
// pressure 0.5, after which the tool is back to idle.
TEST_F(DrawToolTest, AClickMakesACompleteOnePointDotInTheNextShapeStyles) {
  editor.set_style_for_next_shapes("penvas:color", "orange");
  editor.set_style_for_next_shapes("penvas:size", "xl");
  EXPECT_EQ(editor.get_path(), "draw.idle");
  EXPECT_EQ(editor.get_instance_state().cursor.type, "cross");
  down(120, 80);
  up(120, 80);

  const auto dots = shapes_of("draw");
  ASSERT_EQ(dots.size(), 1U);
  EXPECT_EQ(dots[0]->x, 120);
  EXPECT_EQ(dots[0]->y, 80);
  const DrawProps& props = draw(dots[0]);
  EXPECT_EQ(props.color, "orange");
  EXPECT_EQ(props.size, "xl");
  EXPECT_TRUE(props.isComplete);
  EXPECT_FALSE(props.isClosed);
  ASSERT_EQ(props.segments.size(), 1U);
  EXPECT_EQ(props.segments[0].type, "free");
  // Points are stored relative to the shape's x and y, so the dot's only point is (0, 0) even
  // though it was placed at (120, 80).
  EXPECT_EQ(segment_points(dots[0], 0), (std::vector<InkPoint>{{0, 0, 0.5}}));
  EXPECT_EQ(editor.get_path(), "draw.idle");
}

// An xl dot's ink reaches 11 units from its centre, beyond the 8-pixel
// margin a stroke's centre line gets; and a dot has nothing to resize.
TEST_F(DrawToolTest, ADotIsHitAcrossItsInkAndShowsNoHandlesOrBox) {
  editor.set_style_for_next_shapes("penvas:size", "xl");
  down(120, 80);
  up(120, 80);
  const auto dots = shapes_of("draw");
  ASSERT_EQ(dots.size(), 1U);
  const std::string id = dots[0]->id;

  editor.set_current_tool("select");
  host.advance_clock(1000);  // not a double click
  frame();
  // 130.5 is 10.5 units right of the centre. That is outside an 8-unit margin around the single
  // point but inside the xl dot's 11-unit ink, so the hit depends on the ink radius.
  down(130.5, 80);
  up(130.5, 80);
  EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{id});
  editor.select({id});
  const auto controls = selection_controls(editor);
  ASSERT_TRUE(controls);
  EXPECT_TRUE(controls->handles.empty());
  EXPECT_FALSE(controls->mobile_rotate);
  EXPECT_FALSE(controls->show_box);
}

TEST_F(DrawToolTest, RecordsMousePressureAsHalfAndPenPressureScaled) {
  struct Case {
    const char* name;
    PointerType type;
    double pressure;
    bool is_pen;
    double stored_z;
  };
  // Pen pressures are stored at 1.25 times the reported value (0.6 becomes 0.75, 0.2 becomes
  // 0.25), while the mouse stores 0.5. A touch pointer reporting 0.2 is still flagged isPen.
  const Case cases[] = {
      {"mouse", PointerType::mouse, 0.5, false, 0.5},
      {"pen", PointerType::pen, 0.6, true, 0.75},
      {"stylus reported as touch with real pressure", PointerType::touch, 0.2, true, 0.25},
  };
  // Each case draws on its own row 100 units below the previous one, so its shape can be found by
  // its y.
  double y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pen mode is reset to false before every case, so each case starts from the same instance
    // state.
    editor.update_instance_state(Json{{"isPenMode", false}});
    const Press press = from_device(c.type, c.pressure);
    stroke({{0, y}, {10, y}, {20, y + 5}}, press);
    const auto strokes = shapes_of("draw");
    const ShapeRecord* last = nullptr;
    // Strokes from earlier rows stay on the page, so the test takes the last draw shape whose y
    // matches this row.
    for (const auto* s : strokes) {
      if (s->y == y) last = s;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(draw(last).isPen, c.is_pen);
    for (const InkPoint& p : segment_points(last, 0)) EXPECT_NEAR(*p.z, c.stored_z, 1e-3);
    y += 100;
  }
}

TEST_F(DrawToolTest, ShiftDrawsAStraightSegmentOnceFourUnitsAwaySnappedToFifteenDegrees) {
  down(0, 0);
  move(20, 0);
  shift_down();
  const Press shifted = with_modifiers({.shift = true});
  move(22, 1, shifted);  // 2.2 units from where Shift went down: still free
  ASSERT_EQ(draw(shapes_of("draw")[0]).segments.size(), 1U);
  // The previous move was hypot(2, 1) ≈ 2.24 units from the Shift point, still under 4. This move
  // is far past 4, so a straight segment starts.
  move(120, 27, shifted);  // about 15.1 degrees from the segment start

  const ShapeRecord* shape = shapes_of("draw")[0];
  ASSERT_EQ(draw(shape).segments.size(), 2U);
  EXPECT_EQ(draw(shape).segments[1].type, "straight");
  const auto ends = segment_points(shape, 1);
  ASSERT_EQ(ends.size(), 2U);
  // The direction is snapped to a multiple of 15 degrees, but the length stays the distance from
  // the segment start to the pointer, which the next check compares within 0.02.
  const double angle = std::atan2(ends[1].y - ends[0].y, ends[1].x - ends[0].x) * 180 / std::numbers::pi;
  EXPECT_NEAR(angle, 15, 0.05);
  EXPECT_NEAR(std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y),
              std::hypot(120 - ends[0].x, 27 - ends[0].y), 0.02);

  // Releasing Shift resumes freehand from the straight segment's end.
  shift_up();
  move(130, 60);
  const ShapeRecord* after = shapes_of("draw")[0];
  ASSERT_EQ(draw(after).segments.size(), 3U);
  EXPECT_EQ(draw(after).segments[2].type, "free");
  const auto resumed = segment_points(after, 2);
  // The new free segment starts at the straight segment's last point, not at an earlier freehand
  // position.
  EXPECT_NEAR(resumed.front().x, segment_points(after, 1).back().x, 0.01);
  EXPECT_NEAR(resumed.back().x, 130, 0.01);
  up(130, 60);
}

// After a finished stroke, a Shift click adds a straight segment from the stroke's last point (40,
// 10) to the click. Switching tools away and back breaks that link, so the same gesture then
// starts a new shape.
TEST_F(DrawToolTest, ShiftClickExtendsThePreviousStrokeOnlyWhileTheToolStaysCurrent) {
  stroke({{0, 0}, {30, 0}, {40, 10}});
  down(100, 50, with_modifiers({.shift = true}));
  up(100, 50, with_modifiers({.shift = true}));
  auto strokes = shapes_of("draw");
  ASSERT_EQ(strokes.size(), 1U) << "the click continued the stroke instead of starting one";
  ASSERT_EQ(draw(strokes[0]).segments.size(), 2U);
  EXPECT_EQ(draw(strokes[0]).segments[1].type, "straight");
  const auto ends = segment_points(strokes[0], 1);
  EXPECT_NEAR(ends[0].x, 40, 0.01);
  EXPECT_NEAR(ends[0].y, 10, 0.01);
  EXPECT_NEAR(ends[1].x, 100, 0.01);
  EXPECT_NEAR(ends[1].y, 50, 0.01);

  shift_up();
  editor.set_current_tool("select");
  editor.set_current_tool("draw");
  down(200, 50, with_modifiers({.shift = true}));
  up(200, 50, with_modifiers({.shift = true}));
  EXPECT_EQ(shapes_of("draw").size(), 2U);
}

// The press plus 699 moves give 700 distinct samples. The first shape holds 601 of them and the
// second 100, and the seam point is counted in both, for a total of 701.
TEST_F(DrawToolTest, ALongRunSplitsAtSixHundredPointsAndOneUndoRemovesTheWholeStroke) {
  down(0, 0);
  for (int i = 1; i < 700; ++i) {
    editor.dispatch(pointer(PointerEventName::pointer_move, i * 0.5, std::sin(i * 0.1) * 20));
    // Frames run every ten moves and once more before the release, so the input is processed in
    // several batches during the run.
    if (i % 10 == 0) frame();
  }
  frame();
  // The release lands on the last move's point (699 * 0.5 = 349.5), so it adds no new sample.
  up(349.5, std::sin(69.9) * 20);

  const auto strokes = shapes_of("draw");
  ASSERT_EQ(strokes.size(), 2U);
  const auto first = segment_points(strokes[0], 0);
  const auto second = segment_points(strokes[1], 0);
  EXPECT_EQ(first.size(), 601U);
  EXPECT_EQ(first.size() + second.size(), 701U) << "the seam point is in both shapes";
  EXPECT_TRUE(draw(strokes[0]).isComplete);
  EXPECT_TRUE(draw(strokes[1]).isComplete);
  // The new shape begins where the old one ended, on the page.
  EXPECT_NEAR(strokes[0]->x + first.back().x, strokes[1]->x + second.front().x, 0.02);
  EXPECT_NEAR(strokes[0]->y + first.back().y, strokes[1]->y + second.front().y, 0.02);

  // A single undo removes both shapes, so the split happens inside one history step.
  editor.undo();
  EXPECT_TRUE(shapes_of("draw").empty());
}

TEST_F(DrawToolTest, AStrokeWhoseEndsMeetIsClosedUnlessItIsATinyScribble) {
  editor.set_style_for_next_shapes("penvas:fill", "solid");
  // circle(100, 100, 50) ends where it starts, so it closes and takes the solid fill. The 2-unit
  // circle with 12 steps also meets its start, but it counts as a tiny scribble and stays open.
  stroke(circle(100, 100, 50));
  stroke(circle(300, 100, 2, 12));
  const auto strokes = shapes_of("draw");
  ASSERT_EQ(strokes.size(), 2U);
  EXPECT_TRUE(draw(strokes[0]).isClosed);
  EXPECT_EQ(draw(strokes[0]).fill, "solid");
  EXPECT_FALSE(draw(strokes[1]).isClosed);

  // An open arc is not closed either.
  std::vector<PagePoint> arc = circle(500, 100, 50);
  // Integer halving keeps 20 of the 41 points, covering 0 to 171 degrees, so the arc's ends are
  // about 100 units apart.
  arc.resize(arc.size() / 2);
  stroke(arc);
  EXPECT_FALSE(draw(shapes_of("draw")[2]).isClosed);
}

// Cancel during a drag keeps what was drawn. Interrupt undoes a stroke only while the pointer is
// still within the drag distance. Cancel while idle switches to the select tool.
TEST_F(DrawToolTest, EscapeKeepsTheStrokeAndInterruptBeforeADragRemovesIt) {
  down(0, 0);
  move(30, 10);
  misc(MiscEventName::cancel);
  EXPECT_EQ(editor.get_path(), "draw.idle");
  ASSERT_EQ(shapes_of("draw").size(), 1U);
  EXPECT_GT(segment_points(shapes_of("draw")[0], 0).size(), 1U);
  up(30, 10);

  down(100, 100);
  move(101, 100);  // under the drag distance
  misc(MiscEventName::interrupt);
  EXPECT_EQ(editor.get_path(), "draw.idle");
  EXPECT_EQ(shapes_of("draw").size(), 1U) << "the interrupted stroke was rolled back";
  up(101, 100);

  down(200, 100);
  move(260, 100);
  misc(MiscEventName::interrupt);
  EXPECT_EQ(editor.get_path(), "draw.drawing") << "a drag ignores the interruption";
  up(260, 100);
  EXPECT_EQ(shapes_of("draw").size(), 2U);

  misc(MiscEventName::cancel);
  EXPECT_EQ(editor.get_path(), "select.idle");
}

// With Ctrl held, the press enters the eraser state while the current tool id stays draw, so
// nothing is drawn.
TEST_F(DrawToolTest, AcceleratorPressDrawsNothingAndBorrowsTheEraser) {
  down(0, 0, with_modifiers({.ctrl = true}));
  move(50, 0, with_modifiers({.ctrl = true}));
  up(50, 0, with_modifiers({.ctrl = true}));
  EXPECT_TRUE(shapes_of("draw").empty());
  EXPECT_EQ(editor.get_path(), "eraser.idle");
  EXPECT_EQ(editor.get_current_tool_id(), "draw");
}

// The press, three coalesced samples and the move's own point make five recorded points. The
// release at the same point adds none.
TEST_F(DrawToolTest, CoalescedSamplesAreEachRecorded) {
  down(0, 0);
  PointerEvent event = pointer(PointerEventName::pointer_move, 40, 0);
  event.coalesced = {{10, 0, 0.5}, {20, 0, 0.5}, {30, 0, 0.5}};
  editor.dispatch(event);
  frame();
  up(40, 0);
  EXPECT_EQ(segment_points(shapes_of("draw")[0], 0).size(), 5U);
}

}  // namespace
}  // namespace penvas::testing
