/*
 * Tests the select tool through dispatched pointer and key events. The tests cover clicking and
 * Shift-toggling, the locked screenshot, moving a stamp into and out of the screenshot frame,
 * cancelling mid-drag, axis locking, box and Alt-scribble selection, keyboard nudges, Tab, Enter
 * and Delete, hover throttling, and how a box meets a stroke's line. The fixture builds solid
 * boxes and two-box groups and drives clicks, drags and key presses; kStamp and kFrame are ids
 * that import_screenshot is expected to create. Most tests end with an undo or a cancel to check
 * what history and the selection hold after each step.
 */
#include "support/screenshot_import.hpp"
#include "text/rich_text.hpp"
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

using Ids = std::vector<std::string>;

class SelectToolTest : public InputTest {
 protected:
  // The tests click box interiors, such as (50, 50) for a box at the origin.
  void box(const std::string& id, double x, double y, double w = 100, double h = 100) {
    ShapePartial p = geo(id, x, y);
    p.props = {{"w", w}, {"h", h}, {"fill", "solid"}};
    editor.create_shape(p);
  }
  void click(double x, double y, const Press& press = {}) {
    down(x, y, press);
    up(x, y, press);
  }
  // Unlike the line test's drag, nothing settles after the release, so modifiers from the press
  // stay in effect.
  void drag(double from_x, double from_y, double to_x, double to_y, const Press& press = {}) {
    down(from_x, from_y, press);
    move((from_x + to_x) / 2, (from_y + to_y) / 2, press);
    move(to_x, to_y, press);
    up(to_x, to_y, press);
  }
  // The page transform applied to the local origin gives a page position that stays comparable
  // when the parent changes.
  [[nodiscard]] PagePoint page_position(const std::string& id) const {
    return editor.get_shape_page_transform(id).apply({0, 0});
  }
  [[nodiscard]] const Ids& selected() const { return editor.get_selected_shape_ids(); }
  // An empty string stands for no hovered shape.
  [[nodiscard]] std::string hovered() const { return editor.get_hovered_shape_id().value_or(""); }
  // Sends a key down and its key up with the same key and code values.
  void press(const std::string& key_value, Modifiers modifiers = {}) {
    key(KeyEventName::key_down, key_value, key_value, modifiers);
    key(KeyEventName::key_up, key_value, key_value, modifiers);
  }
  // A group of two boxes side by side at (x, y), made in one go: an empty
  // group would not survive.
  void group(const std::string& id, double x, double y) {
    ShapePartial g;
    g.id = id;
    g.type = "group";
    g.x = x;
    g.y = y;
    std::vector<ShapePartial> shapes{g};
    for (const char* child : {"-1", "-2"}) {
      // child[1] is '1' or '2': the first child sits at the group's x + 0 and the second at x +
      // 150, leaving a 50-unit gap.
      ShapePartial p = geo(id + child, child[1] == '1' ? 0 : 150, 0);
      p.parentId = id;
      p.props = {{"w", 100}, {"h", 100}, {"fill", "solid"}};
      shapes.push_back(p);
    }
    editor.create_shapes(shapes);
    // An ASSERT in a helper returns only from the helper, so the calling test carries on.
    ASSERT_EQ(editor.get_shape(id + "-1")->parentId, id);
  }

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
  // Without this release, the next click would still count as Shift-held.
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
  // Each round is run once with the canvas as the target and once with the image itself as the
  // target.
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
  // After importing a 1600-wide screenshot the stamp starts at page x 1648, y 0.
  ASSERT_EQ(page_position(kStamp).x, 1648);
  // The drag moves by (−860, +400), putting the stamp at (788, 400) inside the frame.
  drag(1660, 20, 800, 420);
  EXPECT_EQ(selected(), Ids{kStamp});
  EXPECT_EQ(editor.get_shape(kStamp)->parentId, kFrame);
  EXPECT_NEAR(page_position(kStamp).x, 1648 - 860, 1e-9);
  EXPECT_NEAR(page_position(kStamp).y, 400, 1e-9);

  // A further +960 on x gives 788 + 960 = 1748, which is 1648 + 100, past the frame's edge onto
  // the page.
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

  // The cancel comes while the stamp is already reparented into the frame; the release follows it.
  down(1660, 20);
  move(1200, 300);
  move(800, 420);
  ASSERT_EQ(editor.get_path(), "select.translating");
  ASSERT_EQ(editor.get_shape(kStamp)->parentId, kFrame);
  misc(MiscEventName::cancel);
  up(800, 420);

  // The whole record, the undo count and the empty redo stack all show the cancelled drag left no
  // trace.
  EXPECT_EQ(*editor.get_shape(kStamp), before);
  EXPECT_EQ(editor.history().num_undos(), undos);
  EXPECT_FALSE(editor.can_redo());
  EXPECT_EQ(editor.get_path(), "select.idle");
}

TEST_F(SelectToolTest, ShiftLocksTheDragToTheAxisOfLargerMovement) {
  box("shape:a", 0, 0);
  down(50, 50);
  // The press has no Shift; from (50, 50) to (110, 70) dx is 60 and dy 20, so x wins and y stays
  // 0.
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
  // The box spans x 50 to 420, reaching a (100–200) and the left edge of b (400–500).
  drag(50, 50, 420, 120);
  EXPECT_EQ(selected(), (Ids{"shape:a", "shape:b"})) << "the frame around the box is not selected";
  // The brush rectangle is cleared once the drag ends.
  EXPECT_EQ(editor.get_instance_state().brush, std::nullopt);

  click(150, 150);
  const Press shift = with_modifiers({.shift = true});
  // This box touches only b; Shift keeps a from the click before.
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
  // A plain arrow nudges by 1; Shift-ArrowDown plus one repeat moves 10 each time, giving y 20.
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
  // Cancel in idle clears the selection.
  misc(MiscEventName::cancel);
  EXPECT_TRUE(selected().empty());
  host.advance_clock(1000);  // a fresh click, not the second of a double click (which edits the label)
  click(50, 50);
  key(KeyEventName::key_down, "Delete", "Delete");
  EXPECT_FALSE(has("shape:a"));
}

TEST_F(SelectToolTest, HoverFollowsThePointerAtMostEvery32Ms) {
  box("shape:a", 0, 0);
  box("shape:b", 300, 0);
  // A rest of 100 ms makes the next move count as the first after a rest.
  host.advance_clock(100);
  move(50, 50);
  EXPECT_EQ(hovered(), "shape:a") << "the first move after a rest updates at once";
  move(600, 600);
  EXPECT_EQ(hovered(), "shape:a") << "a second move within 32 ms waits";
  // One more 16 ms frame takes the clock past 32 ms since the last applied hover.
  frame();
  EXPECT_EQ(hovered(), "") << "and lands once the interval is over";

  // A pending update dies with idle: pressing leaves it, the hover goes.
  move(50, 50);
  frame();
  ASSERT_EQ(hovered(), "shape:a");
  move(350, 50);
  // The press leaves idle while an update is pending, and that update is dropped.
  down(350, 50);
  frame();
  frame();
  EXPECT_EQ(hovered(), "");
  up(350, 50);
  EXPECT_EQ(hovered(), "shape:b") << "back in idle the hover is looked up again";

  // A moving camera clears the hover instead of hit testing stale points.
  editor.camera().set_camera({-1, 0, 1});
  frame();
  EXPECT_EQ(hovered(), "");
  // Six more frames, 96 ms, let the camera count as resting again.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(hovered(), "shape:b") << "found again once the camera rests";
}

TEST_F(SelectToolTest, HoverSkipsTheLockedScreenshotAndPicksTheOutermostGroup) {
  import_screenshot(editor, 1600, 900);
  // At x 2000 the group lies outside the 1600-wide screenshot.
  group("shape:g", 2000, 0);
  host.advance_clock(100);
  move(800, 450);
  EXPECT_EQ(hovered(), "") << "the locked image under the frame is never hovered";
  // Two frames let the 32 ms interval pass before the next move.
  frame();
  frame();
  move(2050, 50);
  EXPECT_EQ(hovered(), "shape:g");
  editor.select({"shape:g"});
  frame();
  frame();
  // A different point makes this a new move for the hover update.
  move(2051, 50);
  EXPECT_EQ(hovered(), "shape:g-1") << "inside a selected group the child itself";

  editor.select_none();
  editor.set_current_tool("text");
  frame();
  frame();
  move(2050, 60);
  EXPECT_EQ(hovered(), "shape:g") << "the text tool's idle hovers too";
}

TEST_F(SelectToolTest, TabWalksSiblingsInReadingOrderAndUndoWalksBack) {
  // Row one: a (slightly lower) then b; row two: c.
  box("shape:b", 300, 0);
  box("shape:a", 0, 20);
  box("shape:c", 100, 300);
  editor.select({"shape:a"});
  // Reading order is a, b, c: Tab wraps from c back to a, and Shift-Tab from a goes back to c.
  const std::vector<std::pair<Modifiers, std::string>> steps{
      {{}, "shape:b"}, {{}, "shape:c"}, {{}, "shape:a"}, {{.shift = true}, "shape:c"}};
  for (const auto& [modifiers, expected] : steps) {
    press("Tab", modifiers);
    EXPECT_EQ(selected(), Ids{expected});
  }
  // Each Tab step was its own undo step, so undos walk back one at a time.
  editor.undo();
  EXPECT_EQ(selected(), Ids{"shape:a"});
  editor.undo();
  EXPECT_EQ(selected(), Ids{"shape:c"});
  shift_up();

  editor.select_none();
  press("Tab");
  EXPECT_TRUE(selected().empty()) << "Tab needs a selection to start from";
  editor.select({"shape:a"});
  // From a at (0, 20), c at (100, 300) is the shape that lies downward.
  key(KeyEventName::key_down, "ArrowDown", "ArrowDown", {.ctrl = true});
  EXPECT_EQ(selected(), Ids{"shape:c"}) << "with the accelerator an arrow selects that way";
  EXPECT_EQ(editor.get_shape("shape:c")->y, 300) << "and moves nothing";
  const std::size_t undos = editor.history().num_undos();
  key(KeyEventName::key_down, "ArrowDown", "ArrowDown", {.ctrl = true});
  EXPECT_EQ(selected(), Ids{"shape:c"});
  EXPECT_EQ(editor.history().num_undos(), undos) << "no undo step when nothing lies that way";
}

TEST_F(SelectToolTest, EnterEditsTheOnlyTextOrEntersTheSelectedGroups) {
  ShapePartial text;
  text.id = "shape:t";
  text.type = "text";
  text.x = 0;
  text.y = 400;
  // The text sits at y 400, below the group's boxes.
  text.props = {{"richText", plain_text_to_rich_text("note")}};
  editor.create_shape(text);
  group("shape:g", 0, 0);

  editor.select({"shape:g"});
  // Enter on a selected group selects that group's children.
  press("Enter");
  EXPECT_EQ(selected(), (Ids{"shape:g-1", "shape:g-2"}));
  editor.undo();
  EXPECT_EQ(selected(), Ids{"shape:g"});

  editor.select({"shape:t"});
  // A key up with no key down before it.
  key(KeyEventName::key_up, "Enter", "Enter");
  EXPECT_EQ(editor.get_editing_shape_id(), std::nullopt) << "a release without its press does nothing";
  press("Enter");
  EXPECT_EQ(editor.get_editing_shape_id(), "shape:t");

  // Clears the editing state so the next check starts without an edited shape.
  editor.set_editing_shape(std::nullopt);
  editor.select({"shape:t", "shape:g"});
  press("Enter");
  EXPECT_EQ(editor.get_editing_shape_id(), std::nullopt) << "nothing to edit in a mixed selection";
}

TEST_F(SelectToolTest, AltScribbleSelectsWhatTheTrailCrosses) {
  import_screenshot(editor, 1600, 900);
  box("shape:a", 100, 100);
  box("shape:b", 400, 100);
  box("shape:c", 700, 100);
  box("shape:d", 100, 500);
  click(150, 550);
  ASSERT_EQ(selected(), Ids{"shape:d"});

  // From inside the frame across a and b, then out over the frame's edge:
  // the frame around the start is no candidate, the locked image never is.
  const Press alt_shift = with_modifiers({.shift = true, .alt = true});
  // The press goes down inside the frame; the scribble state appears after the first move.
  down(50, 150, alt_shift);
  move(80, 150, alt_shift);
  EXPECT_EQ(editor.get_path(), "select.scribble_brushing");
  move(250, 150, alt_shift);
  EXPECT_EQ(selected(), (Ids{"shape:d", "shape:a"})) << "Shift keeps the selection from before";
  move(450, 150, alt_shift);
  // y 1000 lies beyond the 900-tall frame, so the trail crosses its edge.
  move(450, 1000, alt_shift);
  EXPECT_EQ(selected(), (Ids{"shape:d", "shape:a", "shape:b"}));
  ASSERT_EQ(editor.get_instance_state().scribbles.size(), 1U);
  const Json& trail = editor.get_instance_state().scribbles.front().value;
  EXPECT_EQ(trail["color"], "selection-stroke");
  EXPECT_EQ(trail["size"], 12);
  EXPECT_EQ(trail["opacity"], 0.32);

  const Press alt = with_modifiers({.alt = true});
  // Only Alt is held now; the Shift release shows after the 200 ms delay and a frame.
  move(460, 1000, alt);
  host.advance_clock(200);
  frame();
  EXPECT_EQ(selected(), (Ids{"shape:a", "shape:b"})) << "without Shift only what was crossed";
  misc(MiscEventName::cancel);
  EXPECT_EQ(selected(), Ids{"shape:d"}) << "Escape restores the selection from before";
  // The release after the cancel ends in idle.
  up(460, 1000, alt);
  EXPECT_EQ(editor.get_path(), "select.idle");
  // 40 frames, 640 ms, give the trail time to fade out.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_TRUE(editor.get_instance_state().scribbles.empty()) << "the trail fades out";
}

TEST_F(SelectToolTest, ReleasingAltGoesBackToTheBox) {
  box("shape:a", 100, 100);
  box("shape:b", 400, 100);
  down(50, 50, with_modifiers({.alt = true}));
  move(80, 150, with_modifiers({.alt = true}));
  move(250, 150, with_modifiers({.alt = true}));
  ASSERT_EQ(selected(), Ids{"shape:a"});
  // A move without Alt, then 200 ms and a frame, has the tools see the Alt release.
  move(260, 150);
  host.advance_clock(200);
  frame();
  EXPECT_EQ(editor.get_path(), "select.brushing");
  // The box again runs from the press at (50, 50) to (450, 120), covering both boxes.
  move(450, 120);
  EXPECT_EQ(selected(), (Ids{"shape:a", "shape:b"})) << "the box from the press point again";
  up(450, 120);
}

TEST_F(SelectToolTest, ABoxOverlappingAStrokesBoundsTakesItOnlyWhereItTouchesTheLine) {
  // A diagonal stroke from (0, 0) to (200, 200).
  ShapePartial stroke;
  stroke.id = "shape:s";
  stroke.type = "draw";
  const std::vector<InkPoint> line{{0, 0, 0.5}, {100, 100, 0.5}, {200, 200, 0.5}};
  stroke.props = {{"isComplete", true}, {"segments", Json::array({{{"type", "free"}, {"path", encode_points(line)}}})}};
  editor.create_shape(stroke);
  // The box spans x 150–300 and y 10–60; along that x range the stroke's line y = x lies at y
  // 150–200, outside it.
  drag(150, 10, 300, 60);
  EXPECT_TRUE(selected().empty()) << "the box lies in the bounds' empty corner";
  // Reaching y 160, the box now meets the line near (150, 150).
  drag(150, 10, 300, 160);
  EXPECT_EQ(selected(), Ids{"shape:s"});
}

}  // namespace
}  // namespace penvas::testing
