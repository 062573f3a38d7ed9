/*
 * Tests the style helpers: reading which styles and opacity a selection shares, applying a picked
 * style or opacity to the selection and to the next shapes, and the colour mode stored in user
 * preferences. The fixture draws strokes through the input helpers, so each stroke takes its
 * colour from the next-shape style, then returns to the select tool. Each pick is checked for its
 * effect on the shapes, on the next-shape styles, on undo and on frame membership.
 */
#include "editor/style_ops.hpp"
#include "text/rich_text.hpp"
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

class StyleOps : public InputTest {
 protected:
  // The next-shape colour is set before drawing so the stroke takes `color`. The id returned is
  // that of the last draw shape listed.
  std::string add_stroke(double x, double y, std::string_view color) {
    editor.set_current_tool("draw");
    editor.set_style_for_next_shapes("penvas:color", std::string(color));
    stroke({{x, y}, {x + 40, y + 10}, {x + 80, y}});
    editor.set_current_tool("select");
    return shapes_of("draw").back()->id;
  }
  std::string color_of(const std::string& id) const { return std::get<DrawProps>(editor.get_shape(id)->props).color; }
  // When the selection has no entry for the property, this records a failure and returns a default
  // SharedStyle, so the caller's comparison fails instead of crashing.
  SharedStyle shared(style::Property property) {
    const auto entry = get_shared_styles(editor).get(property);
    EXPECT_TRUE(entry.has_value());
    return entry.value_or(SharedStyle{});
  }
};

// A red and a blue stroke grouped together with a frame: the colour is mixed,
// the size shared, and the frame, which has no styles, changes nothing.
TEST_F(StyleOps, AMixedSelectionTakesAPickThroughGroupsAndUndoRestoresIt) {
  const std::string red = add_stroke(100, 100, "red");
  const std::string blue = add_stroke(100, 200, "blue");
  ShapePartial empty_frame;
  empty_frame.id = "shape:frame";
  empty_frame.type = "frame";
  empty_frame.x = 600;
  empty_frame.props = {{"w", 100}, {"h", 100}};
  ShapePartial group;
  group.id = "shape:group";
  group.type = "group";
  // Running both steps inside run() lets the group be created and given both strokes as one
  // operation.
  editor.run([&] {
    editor.create_shapes({empty_frame, group});
    editor.reparent_shapes({red, blue}, "shape:group");
  });
  editor.select({"shape:group", "shape:frame"});

  // A mixed colour carries an empty value. The size is shared because both strokes were drawn with
  // the default "m".
  EXPECT_EQ(shared(style::Property::color), (SharedStyle{SharedKind::mixed, ""}));
  EXPECT_EQ(shared(style::Property::size), (SharedStyle{SharedKind::shared, "m"}));
  EXPECT_FALSE(get_shared_styles(editor).get(style::Property::font)) << "no selected shape has a font";
  EXPECT_EQ(get_shared_opacity(editor), (SharedOpacity{SharedKind::shared, 1}));

  // With false as the last argument, the pick restyles both strokes inside the group, also becomes
  // the next-shape colour, and puts the instance into its changing-style state.
  choose_style(editor, style::Property::color, "green", false);
  EXPECT_EQ(color_of(red), "green");
  EXPECT_EQ(color_of(blue), "green");
  EXPECT_EQ(shared(style::Property::color), (SharedStyle{SharedKind::shared, "green"}));
  EXPECT_EQ(editor.get_style_for_next_shape("penvas:color"), "green");
  EXPECT_TRUE(editor.get_instance_state().isChangingStyle);

  // An opacity pick works the same way and also sets opacityForNextShape.
  choose_opacity(editor, 0.5, false);
  EXPECT_EQ(editor.get_shape(red)->opacity, 0.5);
  EXPECT_EQ(editor.get_instance_state().opacityForNextShape, 0.5);

  // Each pick is its own undo step: the first undo reverts the opacity, and the second reverts the
  // colour of both strokes.
  editor.undo();
  EXPECT_EQ(editor.get_shape(red)->opacity, 1);
  editor.undo();
  EXPECT_EQ(color_of(red), "red");
  EXPECT_EQ(color_of(blue), "blue");
  EXPECT_EQ(shared(style::Property::color).kind, SharedKind::mixed);

  // A second after the last pick the selection's handles come back.
  host.advance_clock(999);
  // A frame tick after 999 ms of clock time must clear isChangingStyle.
  frame();
  EXPECT_FALSE(editor.get_instance_state().isChangingStyle);
}

TEST_F(StyleOps, CtrlRestylesOnlyTheSelectionAndAPickWithoutOneOnlyTheNextStroke) {
  const std::string stroke_id = add_stroke(100, 100, "black");
  // The next-shape colour is set to black so it can be seen that the Ctrl pick leaves it alone.
  editor.set_style_for_next_shapes("penvas:color", "black");
  editor.select({stroke_id});
  // With true, only the selected stroke is restyled, and the next-shape colour stays black.
  choose_style(editor, style::Property::color, "violet", true);
  EXPECT_EQ(color_of(stroke_id), "violet");
  EXPECT_EQ(editor.get_style_for_next_shape("penvas:color"), "black");

  // With the draw tool active, the shared styles report the next-shape style instead of the
  // selected stroke's.
  editor.set_current_tool("draw");
  EXPECT_EQ(shared(style::Property::color), (SharedStyle{SharedKind::shared, "black"})) << "the tool's next shape";
  // Outside the select tool, picks change only the next-shape styles, so the next stroke comes out
  // blue and large while the selected one stays violet.
  choose_style(editor, style::Property::size, "l", false);
  choose_style(editor, style::Property::color, "blue", false);
  EXPECT_EQ(color_of(stroke_id), "violet") << "not in the select tool";
  stroke({{300, 300}, {340, 310}, {380, 300}});
  const auto* next = shapes_of("draw").back();
  EXPECT_EQ(draw(next).color, "blue");
  EXPECT_EQ(draw(next).size, "l");
}

TEST_F(StyleOps, BadValuesChangeNothing) {
  const std::string stroke_id = add_stroke(100, 100, "black");
  editor.select({stroke_id});
  // A colour outside the palette, an opacity above 1 and a NaN opacity must all throw
  // invalid_argument and change neither the shape nor the next-shape style.
  EXPECT_THROW(choose_style(editor, style::Property::color, "purple", false), std::invalid_argument);
  EXPECT_THROW(choose_opacity(editor, 1.5, false), std::invalid_argument);
  EXPECT_THROW(set_opacity_for_selected_shapes(editor, std::nan("")), std::invalid_argument);
  EXPECT_EQ(color_of(stroke_id), "black");
  EXPECT_EQ(editor.get_shape(stroke_id)->opacity, 1);
  EXPECT_EQ(editor.get_style_for_next_shape("penvas:color"), "black");
}

// A text just left of a frame grows into it when it gets bigger, and so
// joins it, like a shape moved onto it; undo takes both back.
TEST_F(StyleOps, ASizeChangeRechecksFrameMembership) {
  ShapePartial beside;
  beside.id = "shape:frame";
  beside.type = "frame";
  beside.x = 200;
  beside.props = {{"w", 200}, {"h", 200}};
  ShapePartial text;
  text.id = "shape:text";
  text.type = "text";
  text.y = 100;
  text.props = {{"size", "s"}, {"richText", plain_text_to_rich_text("Hello")}};
  editor.create_shapes({beside, text});
  // Moves the text so its right edge sits 4 units left of the frame's left edge at x 200, using
  // the text's measured width.
  text.x = 200 - editor.get_shape_page_bounds("shape:text")->w - 4;
  editor.update_shape(text);
  ASSERT_EQ(editor.get_shape("shape:text")->parentId, "page:page");

  editor.select({"shape:text"});
  // Size xl widens the text until its bounds reach the frame, and the pick reparents it there. A
  // single undo reverts both the parent and the size.
  choose_style(editor, style::Property::size, "xl", false);
  EXPECT_EQ(editor.get_shape("shape:text")->parentId, "shape:frame");
  editor.undo();
  EXPECT_EQ(editor.get_shape("shape:text")->parentId, "page:page");
  EXPECT_EQ(std::get<TextProps>(editor.get_shape("shape:text")->props).size, "s");
}

TEST_F(StyleOps, TheColorModeIsTheUsersStoredScheme) {
  // The mode starts light. set_color_mode stores the scheme in user preferences, and
  // get_color_mode reads it back from there.
  EXPECT_EQ(get_color_mode(editor), ColorMode::light);
  set_color_mode(editor, ColorScheme::dark);
  EXPECT_EQ(get_color_mode(editor), ColorMode::dark);
  EXPECT_EQ(editor.user_preferences().get().color_scheme, ColorScheme::dark);
}

}  // namespace
}  // namespace penvas::testing
