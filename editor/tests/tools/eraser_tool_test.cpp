/*
 * Exercises the eraser tool against a page prepared in SetUp with one box outline and one straight
 * draw stroke. Tests drive the pointer through the fixture and read the ids marked for erasing
 * from the current page state. They check three things: marked shapes stay until release, they are
 * deleted together as one undo step, and they survive when the gesture is cancelled. The clock is
 * advanced between gestures so clicks are never joined into a sequence.
 */
#include "support/screenshot_import.hpp"
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

using Ids = std::vector<std::string>;

class EraserToolTest : public InputTest {
 protected:
  void SetUp() override {
    // A box outline from (100, 100) to (200, 200) and a stroke along y = 150
    // from x = 300 to 400.
    ShapePartial box = geo("shape:box", 100, 100);
    // The box's extent comes from its w and h props, measured from its (100, 100) origin.
    box.props = {{"w", 100}, {"h", 100}};
    editor.create_shape(box);
    editor.set_current_tool("draw");
    std::vector<PagePoint> line;
    // x runs 300, 310, … 400, giving eleven points along y = 150.
    for (double x = 300; x <= 400; x += 10) line.push_back({x, 150});
    stroke(line);
    // Only the stroke exists as a draw shape here, so at(0) is its id.
    stroke_id_ = shapes_of("draw").at(0)->id;
    host.advance_clock(1000);  // no click sequence with what follows
    frame();
  }

  // Down above the box, through its top edge, then down through the stroke.
  void drag_across_both() {
    down(150, 50);
    move(150, 130);
    move(350, 130);
    move(350, 180);
  }

  // Lists the ids marked during the current gesture, in the order they were struck.
  [[nodiscard]] const Ids& erasing() const { return editor.get_current_page_state().erasingShapeIds; }

  std::string stroke_id_;
};

TEST_F(EraserToolTest, ADragFadesWhatItCrossesAndDeletesItOnReleaseAsOneUndoStep) {
  editor.set_current_tool("eraser");
  drag_across_both();
  EXPECT_EQ(editor.get_path(), "eraser.erasing");
  // The box is listed first because its top edge is crossed before the stroke.
  EXPECT_EQ(erasing(), (Ids{"shape:box", stroke_id_}));
  EXPECT_TRUE(has("shape:box")) << "nothing goes before the release";
  EXPECT_FALSE(editor.get_instance_state().scribbles.empty()) << "a trail follows the pointer";

  up(350, 180);
  EXPECT_FALSE(has("shape:box"));
  EXPECT_FALSE(has(stroke_id_));
  EXPECT_TRUE(erasing().empty());
  EXPECT_EQ(editor.get_path(), "eraser.idle");

  // One undo brings back both shapes, so the deletion on release is a single history step.
  editor.undo();
  EXPECT_TRUE(has("shape:box"));
  EXPECT_TRUE(has(stroke_id_));
}

TEST_F(EraserToolTest, EscapeDuringTheDragKeepsEverything) {
  editor.set_current_tool("eraser");
  drag_across_both();
  ASSERT_EQ(erasing().size(), 2U);
  // Cancel clears the marked set, so the release deletes nothing.
  misc(MiscEventName::cancel);
  up(350, 180);
  EXPECT_TRUE(has("shape:box"));
  EXPECT_TRUE(has(stroke_id_));
  EXPECT_TRUE(erasing().empty());
  EXPECT_EQ(editor.get_path(), "eraser.idle");
}

TEST_F(EraserToolTest, AClickTakesEveryOutlineUnderThePointerOrWithCtrlOnlyTheTopmost) {
  ShapePartial above = geo("shape:above", 100, 100);
  above.props = {{"w", 100}, {"h", 100}};
  editor.create_shape(above);
  editor.set_current_tool("eraser");
  // The new box sits exactly over the first, so x = 100 is the left edge of both, and the topmost,
  // shape:above, is listed first.
  down(100, 150);  // on the shared left edge
  EXPECT_EQ(erasing(), (Ids{"shape:above", "shape:box"}));
  misc(MiscEventName::cancel);
  up(100, 150);
  EXPECT_TRUE(has("shape:above"));
  EXPECT_TRUE(has("shape:box"));

  host.advance_clock(1000);
  const Press ctrl = with_modifiers({.ctrl = true});
  down(100, 150, ctrl);
  EXPECT_EQ(erasing(), Ids{"shape:above"});
  up(100, 150, ctrl);
  EXPECT_FALSE(has("shape:above"));
  EXPECT_TRUE(has("shape:box"));

  // A click on nothing erases nothing and records nothing.
  const std::size_t undos = editor.history().num_undos();
  host.advance_clock(1000);
  down(600, 600);
  up(600, 600);
  EXPECT_EQ(editor.history().num_undos(), undos);
}

TEST_F(EraserToolTest, TheLockedScreenshotAndItsFrameSurviveWhileStrokesOnItGo) {
  // The screenshot import creates a frame and an image, and a stroke drawn over them becomes a
  // child of the frame.
  import_screenshot(editor, 800, 600);
  editor.set_current_tool("draw");
  stroke({{500, 300}, {520, 300}, {540, 300}, {560, 300}});
  const std::string on_screenshot = shapes_of("draw").back()->id;
  ASSERT_EQ(editor.get_shape(on_screenshot)->parentId, "shape:screenshot-frame");
  host.advance_clock(1000);
  frame();

  editor.set_current_tool("eraser");
  // Pressed inside the frame, out across its edge and back over the stroke.
  down(700, 100);
  move(900, 100);
  // This move crosses the stroke at (530, 300), between its ends at x = 500 and x = 560. The
  // earlier path over the frame edge and the image removes neither of them.
  move(530, 250);
  move(530, 350);
  up(530, 350);
  EXPECT_FALSE(has(on_screenshot));
  EXPECT_TRUE(has("shape:screenshot-frame"));
  EXPECT_TRUE(has("shape:screenshot-image"));

  // A click on the frame's edge would take the locked image with the frame.
  host.advance_clock(1000);
  down(800, 300);
  up(800, 300);
  EXPECT_TRUE(has("shape:screenshot-frame"));
  EXPECT_TRUE(has("shape:screenshot-image"));
}

TEST_F(EraserToolTest, TheFreehandToolsLendTheEraserWhileTheAcceleratorIsHeld) {
  // Both draw and highlight lend the eraser while Ctrl is held. The path moves into eraser states,
  // but the current tool id stays the lending tool.
  for (const char* tool : {"draw", "highlight"}) {
    SCOPED_TRACE(tool);
    editor.set_current_tool(tool);
    const Press ctrl = with_modifiers({.ctrl = true});
    down(150, 50, ctrl);
    EXPECT_EQ(editor.get_current_tool_id(), tool) << "the lending tool still shows as current";
    move(150, 130, ctrl);
    move(150, 250, ctrl);
    up(150, 250, ctrl);
    EXPECT_FALSE(has("shape:box"));
    EXPECT_EQ(editor.get_path(), "eraser.idle");

    // Releasing Control and then running a frame after 200 ms returns the path to the lending
    // tool's idle state.
    key(KeyEventName::key_up, "Control", "ControlLeft");
    host.advance_clock(200);
    frame();
    EXPECT_EQ(editor.get_path(), std::string(tool) + ".idle");
    // Undo restores the box so the next iteration has something to erase.
    editor.undo();
    ASSERT_TRUE(has("shape:box"));
    host.advance_clock(1000);
    frame();
  }
}

}  // namespace
}  // namespace penvas::testing
