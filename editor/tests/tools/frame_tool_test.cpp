/*
 * Tests the frame tool on a page where SetUp has drawn two strokes and then selected the frame
 * tool. A drag creates a frame and moves unlocked shapes inside it into it as children, and one
 * undo reverses both. A click instead makes a default-sized frame centred on the point. Tests then
 * check the frame's size, the strokes' parent ids, and which tool is current afterwards.
 */
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

class FrameToolTest : public InputTest {
 protected:
  void SetUp() override {
    // Two strokes the frames below are drawn around.
    editor.set_current_tool("draw");
    stroke({{120, 120}, {160, 130}, {180, 170}});
    stroke({{220, 140}, {260, 160}});
    strokes_ = {shapes_of("draw").at(0)->id, shapes_of("draw").at(1)->id};
    editor.set_current_tool("frame");
  }
  // The midpoint move ensures the gesture passes the drag threshold before reaching its end point.
  void drag(double x0, double y0, double x1, double y1) {
    down(x0, y0);
    move((x0 + x1) / 2, (y0 + y1) / 2);
    move(x1, y1);
    up(x1, y1);
  }
  // Records a test failure unless there is exactly one frame, but still returns the first one.
  // at() throws if there is none.
  [[nodiscard]] const ShapeRecord& only_frame() const {
    const auto frames = shapes_of("frame");
    EXPECT_EQ(frames.size(), 1U);
    return *frames.at(0);
  }
  [[nodiscard]] std::string parent_of(const std::string& id) const { return editor.get_shape(id)->parentId; }
  std::vector<std::string> strokes_;
};

TEST_F(FrameToolTest, AFrameDraggedAroundStrokesTakesThemInAndCarriesThem) {
  drag(100, 100, 300, 200);
  const ShapeRecord& frame = only_frame();
  const FrameProps& props = std::get<FrameProps>(frame.props);
  // The 1.01 tolerance lets each side differ by up to about a unit from the 200 by 100 drag.
  EXPECT_NEAR(props.w, 200, 1.01);
  EXPECT_NEAR(props.h, 100, 1.01);
  EXPECT_EQ(props.name, "") << "a new frame shows the default heading";
  for (const auto& id : strokes_) EXPECT_EQ(parent_of(id), frame.id);
  EXPECT_EQ(editor.get_current_tool_id(), "select");
  EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{frame.id});

  const auto before = editor.get_shape_page_bounds(strokes_[0]);
  // The arrow press nudges the selected frame 1 unit right, and the stroke's page bounds move with
  // it because the stroke is the frame's child.
  key(KeyEventName::key_down, "ArrowRight", "ArrowRight");
  key(KeyEventName::key_up, "ArrowRight", "ArrowRight");
  const auto after = editor.get_shape_page_bounds(strokes_[0]);
  ASSERT_TRUE(before && after);
  EXPECT_NEAR(after->x - before->x, 1, 1e-9) << "the frame moved its strokes with it";
  // The first undo takes back the nudge. The second removes the frame and returns both strokes to
  // the page.
  editor.undo();
  editor.undo();
  EXPECT_TRUE(shapes_of("frame").empty()) << "making the frame and taking the strokes in is one step";
  for (const auto& id : strokes_) EXPECT_EQ(parent_of(id), editor.get_current_page_id());
}

TEST_F(FrameToolTest, AClickMakesTheDefaultFrameTakingNothingIn) {
  down(150, 150);
  up(150, 150);
  const ShapeRecord& frame = only_frame();
  const FrameProps& props = std::get<FrameProps>(frame.props);
  // The default frame spans (-10, 60) to (310, 240), which covers both strokes, yet a click takes
  // neither in.
  EXPECT_EQ(props.w, 320);
  EXPECT_EQ(props.h, 180);
  EXPECT_EQ(frame.x, 150 - 160);
  EXPECT_EQ(frame.y, 150 - 90);
  for (const auto& id : strokes_) EXPECT_EQ(parent_of(id), editor.get_current_page_id());
  EXPECT_EQ(editor.get_current_tool_id(), "select");
  editor.undo();
  EXPECT_TRUE(shapes_of("frame").empty());
}

TEST_F(FrameToolTest, LockedShapesStayOutAndToolLockKeepsTheTool) {
  ShapePartial lock;
  // The partial update sets isLocked on the second stroke, which id and type identify.
  lock.id = strokes_[1];
  lock.type = "draw";
  lock.isLocked = true;
  editor.update_shapes({lock});
  editor.update_instance_state(Json{{"isToolLocked", true}});
  drag(100, 100, 300, 200);
  const ShapeRecord& frame = only_frame();
  EXPECT_EQ(parent_of(strokes_[0]), frame.id);
  EXPECT_EQ(parent_of(strokes_[1]), editor.get_current_page_id()) << "a locked shape is never taken in";
  EXPECT_EQ(editor.get_current_tool_id(), "frame");
}

TEST_F(FrameToolTest, EscapeWhileDraggingTakesTheFrameBack) {
  down(100, 100);
  move(200, 150);
  move(300, 200);
  ASSERT_EQ(shapes_of("frame").size(), 1U);
  misc(MiscEventName::cancel);
  EXPECT_TRUE(shapes_of("frame").empty());
  for (const auto& id : strokes_) EXPECT_EQ(parent_of(id), editor.get_current_page_id());
}

}  // namespace
}  // namespace penvas::testing
