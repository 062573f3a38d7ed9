/*
 * Tests how the geo tool creates shapes: a click places a shape at its kind's default size, a drag
 * sizes it (with Shift and Alt variants), and tool lock keeps the tool. A further test edits a
 * shape's label through Enter and Escape. Label typing is simulated by writing rich text into the
 * shape with update_shape. The test then checks that the shape keeps its height and records the
 * overflow in growY.
 */
#include "text/rich_text.hpp"
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

class GeoToolTest : public InputTest {
 protected:
  void SetUp() override { editor.set_current_tool("geo"); }

  // Records a failure unless exactly one geo shape exists, but still returns the first. at()
  // throws if there is none.
  [[nodiscard]] const ShapeRecord& only_geo() const {
    const auto geos = shapes_of("geo");
    EXPECT_EQ(geos.size(), 1U);
    return *geos.at(0);
  }
  [[nodiscard]] static const GeoProps& props(const ShapeRecord& shape) { return std::get<GeoProps>(shape.props); }
  // Only the drag events carry the press's modifiers. The trailing plain move, clock advance and
  // frame let Shift or Alt lapse before the next gesture.
  void drag(double x0, double y0, double x1, double y1, const Press& press = {}) {
    down(x0, y0, press);
    move((x0 + x1) / 2, (y0 + y1) / 2, press);
    move(x1, y1, press);
    up(x1, y1, press);
    // Modifiers count as released only after a delay.
    move(x1, y1);
    host.advance_clock(300);
    frame();
  }
};

TEST_F(GeoToolTest, AClickMakesTheKindsDefaultSizeCentredOnIt) {
  struct Case {
    const char* kind;
    double w, h;
  };
  // Each kind is clicked at (500, 400), and the top-left is the click minus half the default size.
  // For example, the 300 × 180 cloud lands at (350, 310).
  for (const Case c : {Case{"rectangle", 200, 200}, Case{"star", 200, 190}, Case{"cloud", 300, 180}}) {
    editor.set_style_for_next_shapes("penvas:geo", c.kind);
    // The tool is reselected each round because, without tool lock, every click hands over to the
    // select tool.
    editor.set_current_tool("geo");
    down(500, 400);
    up(500, 400);
    const auto geos = shapes_of("geo");
    const ShapeRecord& shape = *geos.back();
    EXPECT_EQ(props(shape).geo, c.kind);
    EXPECT_EQ(props(shape).w, c.w) << c.kind;
    EXPECT_EQ(props(shape).h, c.h) << c.kind;
    EXPECT_EQ(shape.x, 500 - c.w / 2) << c.kind;
    EXPECT_EQ(shape.y, 400 - c.h / 2) << c.kind;
    EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{shape.id});
    EXPECT_EQ(editor.get_current_tool_id(), "select") << "without tool lock the select tool takes over";
  }
  // Three clicks made three shapes, and one undo leaves two.
  editor.undo();
  EXPECT_EQ(shapes_of("geo").size(), 2U) << "one undo takes one click's shape back";
}

TEST_F(GeoToolTest, DraggingSizesTheShapeWithShiftSquareAndAltFromTheCentre) {
  drag(100, 100, 260, 180);
  const ShapeRecord& plain = only_geo();
  EXPECT_EQ(plain.x, 100);
  EXPECT_EQ(plain.y, 100);
  // Dragging from (100, 100) to (260, 180) gives 160 by 80, within a unit.
  EXPECT_NEAR(props(plain).w, 160, 1.01);
  EXPECT_NEAR(props(plain).h, 80, 1.01);
  editor.delete_shapes({plain.id});

  editor.set_current_tool("geo");
  const Press shift = with_modifiers({.shift = true});
  drag(100, 100, 260, 180, shift);
  const ShapeRecord& square = only_geo();
  // For the 160 by 80 drag, the square's side is 160, the larger extent.
  EXPECT_EQ(props(square).w, props(square).h) << "Shift keeps the new shape square";
  EXPECT_NEAR(props(square).w, 160, 1.01);
  editor.delete_shapes({square.id});

  editor.set_current_tool("geo");
  const Press alt = with_modifiers({.alt = true});
  // With Alt the press point is the centre, so the 60 by 40 offset doubles to 120 by 80.
  drag(300, 300, 360, 340, alt);
  const ShapeRecord& centred = only_geo();
  const double cx = centred.x + props(centred).w / 2;
  const double cy = centred.y + props(centred).h / 2;
  EXPECT_NEAR(cx, 300, 1.01) << "Alt grows the shape around the press point";
  EXPECT_NEAR(cy, 300, 1.01);
  EXPECT_NEAR(props(centred).w, 120, 2.01);
  EXPECT_NEAR(props(centred).h, 80, 2.01);
}

TEST_F(GeoToolTest, ToolLockKeepsTheToolForTheNextShape) {
  editor.update_instance_state(Json{{"isToolLocked", true}});
  down(100, 100);
  up(100, 100);
  EXPECT_EQ(editor.get_current_tool_id(), "geo");
  drag(400, 400, 500, 480);
  EXPECT_EQ(shapes_of("geo").size(), 2U);
  EXPECT_EQ(editor.get_current_tool_id(), "geo");
}

TEST_F(GeoToolTest, EnterEditsTheLabelWhichStaysAndFitsAfterEscape) {
  editor.set_style_for_next_shapes("penvas:geo", "rectangle");
  down(300, 300);
  up(300, 300);
  const std::string id = only_geo().id;
  editor.set_current_tool("geo");
  // Enter from the geo tool starts editing the newly created, still selected shape.
  key(KeyEventName::key_down, "Enter", "Enter");
  key(KeyEventName::key_up, "Enter", "Enter");
  EXPECT_EQ(editor.get_editing_shape_id(), id);
  EXPECT_EQ(editor.get_current_tool_id(), "select");

  // Typing: the page's editor writes the label into the shape as it changes.
  std::string text = "a";
  // Each update writes the whole text, one line longer than before, as a partial that repeats the
  // shape's current x and y.
  for (int line = 0; line < 12; ++line) {
    ShapePartial typed = geo(id, only_geo().x, only_geo().y);
    typed.props = Json{{"richText", plain_text_to_rich_text(text)}};
    editor.update_shape(typed);
    text += "\na label line";
  }
  EXPECT_EQ(props(only_geo()).h, 200) << "the shape keeps its own height and grows below it";
  misc(MiscEventName::cancel);
  EXPECT_FALSE(editor.get_editing_shape_id().has_value());
  const ShapeRecord& labelled = only_geo();
  EXPECT_NE(rich_text_to_plain_text(props(labelled).richText.value).find("a label line"), std::string::npos)
      << "the label stays";
  // growY holds the height the label needs beyond h. h + growY must cover the bounds of the
  // geometry's second child.
  EXPECT_GT(props(labelled).growY, 0) << "twelve lines do not fit 200 units high";
  const GeometryPtr geometry = editor.get_shape_geometry(labelled);
  EXPECT_GE(props(labelled).h + props(labelled).growY, geometry->children()[1]->bounds().h);
}

}  // namespace
}  // namespace penvas::testing
