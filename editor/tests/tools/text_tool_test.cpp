/*
 * Exercises the text tool and text editing through InputTest's pointer helpers. The "text" util is
 * swapped for NotingTextUtil, so each text gets a 40-tall box and every edit end is logged into
 * the fixture's ended list. Cases cover a click, which makes an auto-sized text centred vertically
 * on the point that is edited, ended by a press elsewhere and undone in two steps. They also cover
 * a drag that sets a fixed width, cancelling a drag-made text, refused edits, and a double click
 * with the select tool.
 */
#include "geometry/polygon2d.hpp"
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

// A text whose box is its width by 40, editable, that notes when an edit ends.
class NotingTextUtil : public ShapeUtil {
 public:
  // Keeps a reference to the fixture's list, which must outlive the util; the fixture holds the
  // list as a member.
  explicit NotingTextUtil(std::vector<std::string>& ended) : ended_(ended) {}
  GeometryPtr get_geometry(ShapeContext&, const ShapeRecord& shape) const override {
    const auto& props = std::get<TextProps>(shape.props);
    // The box is w × scale wide and always 40 tall from the shape's origin; this 40 is why a click
    // at y 100 gives a text at y 80.
    return std::make_shared<Rectangle2d>(Rect2d{0, 0, props.w * props.scale, 40}, true);
  }
  bool can_edit(const ShapeRecord&) const override { return true; }
  // Appends the id each time an edit ends, so tests can check both count and order.
  void on_edit_end(ShapeContext&, const ShapeRecord& shape) const override { ended_.push_back(shape.id); }

 private:
  std::vector<std::string>& ended_;
};

class TextToolTest : public InputTest {
 protected:
  void SetUp() override {
    // The util is swapped before any text exists, so every text made in these tests uses it.
    editor.shape_utils().replace("text", std::make_unique<NotingTextUtil>(ended));
    editor.set_current_tool("text");
  }
  std::vector<std::string> ended;
};

TEST_F(TextToolTest, AClickMakesAnAutoSizedTextCentredOnThePointAndStartsEditingIt) {
  down(200, 100);
  up(200, 100);
  const auto texts = shapes_of("text");
  ASSERT_EQ(texts.size(), 1U);
  const std::string id = texts[0]->id;
  EXPECT_TRUE(std::get<TextProps>(texts[0]->props).autoSize);
  EXPECT_EQ(texts[0]->x, 200);
  EXPECT_EQ(texts[0]->y, 80) << "the press point is the box's vertical middle";
  EXPECT_EQ(editor.get_editing_shape_id(), id);
  EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{id});
  EXPECT_EQ(editor.get_current_tool_id(), "select");

  // Pressing elsewhere ends the edit through the shape's hook.
  down(600, 400);
  up(600, 400);
  EXPECT_FALSE(editor.get_editing_shape_id().has_value());
  EXPECT_EQ(ended, std::vector<std::string>{id});
  EXPECT_TRUE(editor.get_selected_shape_ids().empty()) << "the press on empty canvas also clears the selection";
  editor.undo();
  EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{id}) << "the first undo restores the selection";
  editor.undo();
  EXPECT_TRUE(shapes_of("text").empty()) << "the next takes the new text back";
}

TEST_F(TextToolTest, AHorizontalDragMakesAFixedWidthTextEditedWhenTheDragEnds) {
  down(100, 100);
  move(110, 100);
  // The short move comes before a 200 ms clock advance. After it, the move to 180 has already made
  // a text that is fixed width and not yet being edited.
  host.advance_clock(200);
  move(180, 102);
  ASSERT_EQ(shapes_of("text").size(), 1U);
  const std::string id = shapes_of("text")[0]->id;
  EXPECT_FALSE(std::get<TextProps>(shapes_of("text")[0]->props).autoSize);
  EXPECT_FALSE(editor.get_editing_shape_id().has_value());
  move(260, 102);
  up(260, 102);
  const auto& props = std::get<TextProps>(shapes_of("text")[0]->props);
  // The width is 260 - 100, the horizontal span of the drag; the 2-unit vertical drift plays no
  // part.
  EXPECT_DOUBLE_EQ(props.w, 160);
  EXPECT_EQ(editor.get_editing_shape_id(), id);

  // Cancelling a drag-made text takes it back.
  editor.set_current_tool("text");
  down(100, 300);
  host.advance_clock(200);
  move(200, 300);
  ASSERT_EQ(shapes_of("text").size(), 2U);
  // Cancel mid-drag removes only the second text.
  misc(MiscEventName::cancel);
  EXPECT_EQ(shapes_of("text").size(), 1U);
}

TEST_F(TextToolTest, EditingIsRefusedForShapesThatCannotBeEdited) {
  ShapePartial stroke;
  stroke.id = "shape:box";
  stroke.type = "draw";
  editor.create_shape(stroke);
  ShapePartial locked;
  locked.id = "shape:locked";
  locked.type = "text";
  locked.isLocked = true;
  editor.create_shape(locked);

  // Three refusals: a draw shape, a locked text and an unknown id. None becomes the editing shape,
  // and on_edit_end is never called.
  editor.set_editing_shape("shape:box");
  EXPECT_FALSE(editor.get_editing_shape_id().has_value()) << "strokes are not editable";
  editor.set_editing_shape("shape:locked");
  EXPECT_FALSE(editor.get_editing_shape_id().has_value());
  editor.set_editing_shape("shape:missing");
  EXPECT_FALSE(editor.get_editing_shape_id().has_value());
  EXPECT_TRUE(ended.empty());
}

TEST_F(TextToolTest, DoubleClickOnEmptyCanvasWithTheSelectToolMakesATextAtThePointer) {
  editor.set_current_tool("select");
  for (int i = 0; i < 2; ++i) {
    down(300, 200);
    up(300, 200);
  }
  const auto texts = shapes_of("text");
  ASSERT_EQ(texts.size(), 1U);
  // Unlike a click with the text tool, the double click puts the text's origin at the pointer
  // itself, y 200 rather than 180.
  EXPECT_EQ(texts[0]->x, 300);
  EXPECT_EQ(texts[0]->y, 200);
  EXPECT_EQ(editor.get_editing_shape_id(), texts[0]->id);
}

}  // namespace
}  // namespace penvas::testing
