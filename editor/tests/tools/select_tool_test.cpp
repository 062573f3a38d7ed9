#include "support/screenshot_import.hpp"
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

using Ids = std::vector<std::string>;

class SelectToolTest : public InputTest {
 protected:
  void box(const std::string& id, double x, double y, double w = 100, double h = 100) {
    ShapePartial p = geo(id, x, y);
    p.props = {{"w", w}, {"h", h}, {"fill", "solid"}};
    editor.create_shape(p);
  }
  void click(double x, double y, const Press& press = {}) {
    down(x, y, press);
    up(x, y, press);
  }
  void drag(double from_x, double from_y, double to_x, double to_y, const Press& press = {}) {
    down(from_x, from_y, press);
    move((from_x + to_x) / 2, (from_y + to_y) / 2, press);
    move(to_x, to_y, press);
    up(to_x, to_y, press);
  }
  [[nodiscard]] PagePoint page_position(const std::string& id) const {
    return editor.get_shape_page_transform(id).apply({0, 0});
  }
  [[nodiscard]] const Ids& selected() const { return editor.get_selected_shape_ids(); }

  static constexpr const char* kStamp = "shape:screenshot-pointer-up";
  static constexpr const char* kFrame = "shape:screenshot-frame";
};

TEST_F(SelectToolTest, ClickSelectsShiftClickTogglesEmptyCanvasClears) {
  box("shape:a", 0, 0);
  box("shape:b", 200, 0);
  click(50, 50);
  EXPECT_EQ(selected(), Ids{"shape:a"});
  click(250, 50, with_modifiers({.shift = true}));
  EXPECT_EQ(selected(), (Ids{"shape:a", "shape:b"}));
  click(50, 50, with_modifiers({.shift = true}));
  EXPECT_EQ(selected(), Ids{"shape:b"}) << "shift-click on a selected shape takes it out";
  shift_up();
  click(250, 50);
  EXPECT_EQ(selected(), Ids{"shape:b"});
  click(600, 600);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(editor.get_path(), "select.idle");

  // Selection changes keep the redo stack.
  editor.undo();
  EXPECT_EQ(selected(), Ids{"shape:b"});
}

TEST_F(SelectToolTest, APressOnTheLockedScreenshotNeitherMovesNorSelectsIt) {
  import_screenshot(editor, 1600, 900);
  const ShapeRecord before = *editor.get_shape("shape:screenshot-image");
  Press on_image;
  on_image.target = TargetKind::shape;
  on_image.shape_id = "shape:screenshot-image";
  for (const Press& press : {Press{}, on_image}) {
    drag(800, 450, 900, 520, press);
    click(810, 460, press);
    EXPECT_EQ(editor.get_shape("shape:screenshot-image")->x, before.x);
    EXPECT_EQ(editor.get_shape("shape:screenshot-image")->y, before.y);
    EXPECT_EQ(editor.get_shape(kFrame)->x, 0);
    EXPECT_TRUE(selected().empty());
  }
}

TEST_F(SelectToolTest, DraggingAStampIntoTheFrameAndOutKeepsItsPagePosition) {
  import_screenshot(editor, 1600, 900);
  ASSERT_EQ(page_position(kStamp).x, 1648);
  drag(1660, 20, 800, 420);
  EXPECT_EQ(selected(), Ids{kStamp});
  EXPECT_EQ(editor.get_shape(kStamp)->parentId, kFrame);
  EXPECT_NEAR(page_position(kStamp).x, 1648 - 860, 1e-9);
  EXPECT_NEAR(page_position(kStamp).y, 400, 1e-9);

  drag(800, 420, 1760, 420);
  EXPECT_EQ(editor.get_shape(kStamp)->parentId, editor.get_current_page_id());
  EXPECT_NEAR(page_position(kStamp).x, 1648 + 100, 1e-9);
  EXPECT_NEAR(page_position(kStamp).y, 400, 1e-9);

  // Each drag is one undo step.
  editor.undo();
  EXPECT_EQ(editor.get_shape(kStamp)->parentId, kFrame);
  EXPECT_NEAR(page_position(kStamp).x, 1648 - 860, 1e-9);
  editor.undo();
  EXPECT_EQ(editor.get_shape(kStamp)->parentId, editor.get_current_page_id());
  EXPECT_NEAR(page_position(kStamp).x, 1648, 1e-9);
  EXPECT_NEAR(page_position(kStamp).y, 0, 1e-9);
}

TEST_F(SelectToolTest, EscapeMidDragRestoresEverythingAndLeavesTheUndoStackAlone) {
  import_screenshot(editor, 1600, 900);
  click(1660, 20);
  ASSERT_EQ(selected(), Ids{kStamp});
  const ShapeRecord before = *editor.get_shape(kStamp);
  const std::size_t undos = editor.history().num_undos();

  down(1660, 20);
  move(1200, 300);
  move(800, 420);
  ASSERT_EQ(editor.get_path(), "select.translating");
  ASSERT_EQ(editor.get_shape(kStamp)->parentId, kFrame);
  misc(MiscEventName::cancel);
  up(800, 420);

  EXPECT_EQ(*editor.get_shape(kStamp), before);
  EXPECT_EQ(editor.history().num_undos(), undos);
  EXPECT_FALSE(editor.can_redo());
  EXPECT_EQ(editor.get_path(), "select.idle");
}

TEST_F(SelectToolTest, ShiftLocksTheDragToTheAxisOfLargerMovement) {
  box("shape:a", 0, 0);
  down(50, 50);
  move(80, 60, with_modifiers({.shift = true}));
  move(110, 70, with_modifiers({.shift = true}));
  up(110, 70, with_modifiers({.shift = true}));
  EXPECT_EQ(x_of("shape:a"), 60);
  EXPECT_EQ(editor.get_shape("shape:a")->y, 0);
}

TEST_F(SelectToolTest, ABoxOnEmptyCanvasSelectsWhatItTouchesAndEscapeRestores) {
  import_screenshot(editor, 1600, 900);
  box("shape:a", 100, 100);
  box("shape:b", 400, 100);
  click(150, 150);
  drag(50, 50, 420, 120);
  EXPECT_EQ(selected(), (Ids{"shape:a", "shape:b"})) << "the frame around the box is not selected";
  EXPECT_EQ(editor.get_instance_state().brush, std::nullopt);

  click(150, 150);
  const Press shift = with_modifiers({.shift = true});
  down(380, 50, shift);
  move(420, 100, shift);
  move(450, 150, shift);
  EXPECT_EQ(selected(), (Ids{"shape:a", "shape:b"})) << "Shift adds to the selection";
  misc(MiscEventName::cancel);
  EXPECT_EQ(selected(), Ids{"shape:a"});
}

TEST_F(SelectToolTest, KeysDeleteNudgeAndClear) {
  box("shape:a", 0, 0);
  click(50, 50);
  key(KeyEventName::key_down, "ArrowRight", "ArrowRight");
  key(KeyEventName::key_up, "ArrowRight", "ArrowRight");
  key(KeyEventName::key_down, "ArrowDown", "ArrowDown", {.shift = true});
  key(KeyEventName::key_repeat, "ArrowDown", "ArrowDown", {.shift = true});
  key(KeyEventName::key_up, "ArrowDown", "ArrowDown", {.shift = true});
  EXPECT_EQ(x_of("shape:a"), 1);
  EXPECT_EQ(editor.get_shape("shape:a")->y, 20);
  editor.undo();
  EXPECT_EQ(editor.get_shape("shape:a")->y, 0) << "one undo takes back a burst of repeats";

  shift_up();
  misc(MiscEventName::cancel);
  EXPECT_TRUE(selected().empty());
  click(50, 50);
  key(KeyEventName::key_down, "Delete", "Delete");
  EXPECT_FALSE(has("shape:a"));
}

}  // namespace
}  // namespace penvas::testing
