/*
 * Tests the text shape. The bounds must follow from font size, scale, wrap width and a minimum
 * width, and edits must keep the aligned side and the vertical centre in place. Blank text must be
 * deleted when an edit ends, an edge drag must set the wrap width while a corner drag scales, and
 * SVG output must be XHTML inside a foreignObject. The fixture creates and updates text shapes
 * from plain strings through the editor. Free tests cover the rich text helpers: conversion to and
 * from plain text, emptiness and markup rendering.
 */
#include "shapes/text/text_util.hpp"
#include "support/editor_fixture.hpp"
#include "text/rich_text.hpp"

#include <gtest/gtest.h>

namespace penvas::testing {
namespace {

class TextShapeTest : public EditorTest {
 protected:
  // Builds rich text from the plain string and writes it over any richText already in props before
  // creating the shape.
  void create_text(const std::string& id, const std::string& text, Json props = Json::object(), double x = 0,
                   double y = 0) {
    ShapePartial p;
    p.id = id;
    p.type = "text";
    p.x = x;
    p.y = y;
    props["richText"] = plain_text_to_rich_text(text);
    p.props = props;
    editor.create_shape(p);
  }
  void update_props(const std::string& id, Json props) {
    ShapePartial p;
    p.id = id;
    p.type = "text";
    p.props = std::move(props);
    editor.update_shape(p);
  }
  // Dereferences the page bounds without a check, so the id must exist.
  Box bounds(const std::string& id) { return *editor.get_shape_page_bounds(id); }
};

// The fake host advances every character by half the font size and gives
// each line 1.35 font sizes, so these figures come from the measuring rules.
TEST_F(TextShapeTest, MeasuresAtTheFontSizeOfItsSizeAndScale) {
  // Worked numbers: size m is a 24 font, so a character advances 12 and a line is 32.4 high. Size
  // xl is 44, so the single emoji is 22 + 1 wide and 59.4 high, times the scale. 'two!' sets the
  // width at 4*12+1 = 49. A fixed width of 50.7 wraps at 50, four characters per line, so
  // 'abcdefgh' takes two lines. Width 3 fits no character, so each of 'a' and 'b' takes a line.
  struct Case {
    const char* text;
    Json props;
    double w;
    double h;
  } cases[] = {
      {"", Json::object(), 16, 32.4},  // minimum width, one m line
      {"\xF0\x9F\x91\x86", {{"size", "xl"}, {"scale", 2}}, (22 + 1) * 2, 118.8},
      {"\xF0\x9F\x91\x86", {{"size", "xl"}, {"scale", 12}}, (22 + 1) * 12, 712.8},
      {"one\ntwo!", Json::object(), 4 * 12 + 1, 64.8},  // two paragraphs, the longer sets the width
      {"abcdefgh", {{"autoSize", false}, {"w", 50.7}}, 50, 2 * 32.4},  // wraps at floor(w)
      {"ab", {{"autoSize", false}, {"w", 3}}, 16, 2 * 32.4},           // never narrower than 16
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "shape:t" + std::to_string(n++);
    create_text(id, c.text, c.props);
    const Box b = bounds(id);
    EXPECT_NEAR(b.w, c.w, 1e-9) << c.text;
    EXPECT_NEAR(b.h, c.h, 1e-9) << c.text;
  }
}

TEST_F(TextShapeTest, KeepsTheAlignedSideWhenTheTextChanges) {
  struct Case {
    const char* align;
    double x_after;
  } cases[] = {{"start", 100}, {"middle", 100 - 12}, {"end", 100 - 24}};
  // 'ab' is 25 wide and 'abcd' is 49, so the text grows by 24. Start keeps x at 100, middle moves
  // left by half of that (12) to keep the centre, and end moves left by all 24 to keep the right
  // edge.
  for (const auto& c : cases) {
    const std::string id = std::string("shape:") + c.align;
    create_text(id, "ab", {{"textAlign", c.align}}, 100, 200);
    update_props(id, {{"richText", plain_text_to_rich_text("abcd")}});  // 25 -> 49 wide
    EXPECT_DOUBLE_EQ(editor.get_shape(id)->x, c.x_after) << c.align;
    EXPECT_DOUBLE_EQ(editor.get_shape(id)->y, 200) << c.align << ": typing never moves it vertically";
    EXPECT_DOUBLE_EQ(std::get<TextProps>(editor.get_shape(id)->props).w, 49);
  }
}

TEST_F(TextShapeTest, ASizeChangeKeepsTheVerticalCentreAndTheAlignedSide) {
  create_text("shape:a", "ab", {{"textAlign", "end"}}, 100, 200);
  const Box before = bounds("shape:a");
  // Going from m to xl grows the text, so the right edge of end-aligned text stays fixed and y
  // moves up by half the added height.
  update_props("shape:a", {{"size", "xl"}});
  const Box after = bounds("shape:a");
  EXPECT_NEAR(after.x + after.w, before.x + before.w, 1e-9);
  EXPECT_NEAR(after.y + after.h / 2, before.y + before.h / 2, 1e-9);
}

TEST_F(TextShapeTest, EndingAnEditDeletesABlankTextOutsideTheHistory) {
  // Both texts are created in an ignored run, so any undo step afterwards could only come from
  // on_edit_end.
  editor.run(
      [&] {
        create_text("shape:blank", "  \n \t");
        create_text("shape:kept", " x ");
      },
      {HistoryMode::ignore, std::nullopt});
  const auto& util = editor.shape_utils().of("text");
  EXPECT_TRUE(util.can_edit(*editor.get_shape("shape:kept")));
  // Text made only of spaces, newlines and tabs counts as blank and is deleted. ' x ' has a
  // visible character, so it stays.
  util.on_edit_end(editor, *editor.get_shape("shape:blank"));
  util.on_edit_end(editor, *editor.get_shape("shape:kept"));
  EXPECT_FALSE(has("shape:blank"));
  EXPECT_TRUE(has("shape:kept"));
  EXPECT_FALSE(editor.can_undo());
}

TEST_F(TextShapeTest, ResizingAnEdgeFixesTheWrapWidthAndACornerScales) {
  create_text("shape:a", "abcd", {{"scale", 2}});  // 49 x 32.4 at scale 1
  const auto& util = editor.shape_utils().of("text");
  const ShapeRecord initial = *editor.get_shape("shape:a");
  // For the right-edge handle at half scale, the wrap width is the drawn width times the factor,
  // divided back by the shape scale: 49*2*0.5/2 = 24.5. autoSize turns off so the text wraps
  // there.
  ResizeInfo edge;
  edge.handle = ResizeHandle::right;
  edge.scale_x = 0.5;
  edge.initial_bounds = editor.get_shape_local_bounds(initial);
  const auto wrapped = util.on_resize(editor, initial, edge);
  ASSERT_TRUE(wrapped);
  const auto& wp = std::get<TextProps>(wrapped->props);
  EXPECT_FALSE(wp.autoSize);
  EXPECT_DOUBLE_EQ(wp.w, 49.0 * 2 * 0.5 / 2);

  // A corner handle scales instead, and the shape scale becomes 2*1.5 = 3 from the x factor's
  // size. The negative x factor mirrors the shape, so x is new_x minus the new width: 10 - 147 =
  // -137.
  ResizeInfo corner = edge;
  corner.handle = ResizeHandle::bottom_left;
  corner.scale_x = -1.5;
  corner.scale_y = 1.2;
  corner.new_x = 10;
  const auto scaled = util.on_resize(editor, initial, corner);
  ASSERT_TRUE(scaled);
  EXPECT_DOUBLE_EQ(std::get<TextProps>(scaled->props).scale, 3);
  EXPECT_DOUBLE_EQ(scaled->x, 10 - 49 * 2 * 1.5) << "a mirrored corner drag moves it by its new width";
}

TEST_F(TextShapeTest, DrawsAsXhtmlInAForeignObject) {
  editor.set_style_for_next_shapes("penvas:color", "orange");
  ShapePartial p;
  p.id = "shape:a";
  p.type = "text";
  p.props = {{"textAlign", "middle"},
             {"scale", 2},
             {"richText", Json::parse(R"json({"type":"doc","content":[{"type":"paragraph","content":[
                 {"type":"text","text":"a<b","marks":[{"type":"bold"}]}]}]})json")}};
  editor.create_shape(p);
  create_text("shape:empty", "");
  const auto& util = editor.shape_utils().of("text");

  SvgRenderContext canvas;
  // At zoom 4, 1/zoom is 0.25, below 0.5, so the shadow offset is 0.25*2 = 0.5.
  canvas.zoom = 4;
  const auto svg = util.to_svg(editor, *editor.get_shape("shape:a"), canvas);
  ASSERT_TRUE(svg);
  const std::string& m = svg->markup;
  // On the canvas, the shape scale is a group transform around the foreignObject, so the font size
  // inside stays the unscaled 24 of size m.
  EXPECT_TRUE(m.starts_with("<g transform=\"scale(2)\"><foreignObject")) << m;
  EXPECT_NE(m.find("xmlns=\"http://www.w3.org/1999/xhtml\""), std::string::npos);
  EXPECT_NE(m.find("font-family:'penvas_draw', sans-serif"), std::string::npos);
  EXPECT_NE(m.find("font-size:24px;line-height:1.35"), std::string::npos);
  EXPECT_NE(m.find("text-align:center"), std::string::npos);
  EXPECT_NE(m.find("justify-content:center"), std::string::npos) << "vertically centred";
  EXPECT_NE(m.find("text-shadow:0.5px 0.5px 0 #f9fafb"), std::string::npos) << "outline of min(0.5, 1/zoom) * 2";
  EXPECT_NE(m.find("<strong>a&lt;b</strong>"), std::string::npos);
  // The bold mark adds the bold face to the faces the output needs.
  EXPECT_EQ(svg->font_faces, (std::vector<std::string>{"penvas_draw", "penvas_draw_bold"}));

  SvgRenderContext exported;
  exported.for_export = true;
  const auto out = util.to_svg(editor, *editor.get_shape("shape:a"), exported);
  ASSERT_TRUE(out);
  // 37 is the unscaled width: three characters at 12, plus 1. On the export path no scale group
  // wraps the foreignObject.
  EXPECT_TRUE(out->markup.starts_with("<foreignObject x=\"0\" y=\"0\" width=\"37\"")) << "the export applies the scale";

  EXPECT_FALSE(util.to_svg(editor, *editor.get_shape("shape:empty"), canvas)) << "empty and not being edited";
}

// Each line becomes a paragraph, and the empty middle line becomes a paragraph with no content
// member. Converting back gives the same string.
TEST(RichText, ConvertsPlainTextLineByLine) {
  const Json doc = plain_text_to_rich_text("a\n\nb");
  ASSERT_EQ(doc["content"].size(), 3U);
  EXPECT_FALSE(doc["content"][1].contains("content"));
  EXPECT_EQ(rich_text_to_plain_text(doc), "a\n\nb");
  EXPECT_TRUE(is_empty_rich_text(plain_text_to_rich_text("")));
  EXPECT_EQ(rich_text_to_plain_text(plain_text_to_rich_text("")), "");
  EXPECT_FALSE(is_empty_rich_text(plain_text_to_rich_text("x")));
}

TEST(RichText, RendersMarksListsAndHeadingsAsMarkup) {
  const Json doc = Json::parse(R"json({"type":"doc","content":[
    {"type":"heading","attrs":{"level":2,"dir":"auto"},"content":[{"type":"text","text":"T"}]},
    {"type":"paragraph","content":[
      {"type":"text","text":"i","marks":[{"type":"italic"},{"type":"code"}]},
      {"type":"text","text":"h","marks":[{"type":"highlight"}]},
      {"type":"hardBreak"},
      {"type":"text","text":"ok","marks":[{"type":"link","attrs":{"href":"https://x.test/?a=1&b=2"}}]},
      {"type":"text","text":"bad","marks":[{"type":"link","attrs":{"href":"javascript:alert(1)"}}]}]},
    {"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph"}]}]}]})json");
  const std::string m = rich_text_to_markup(doc);
  EXPECT_NE(m.find("<h2 dir=\"auto\""), std::string::npos);
  EXPECT_NE(m.find("<em><code style=\"font-family:'penvas_mono', monospace\">i</code></em>"), std::string::npos);
  EXPECT_NE(m.find("<mark style=\"background-color:#fddd00"), std::string::npos);
  EXPECT_NE(m.find("<br/><a href=\"https://x.test/?a=1&amp;b=2\""), std::string::npos);
  EXPECT_EQ(m.find("javascript"), std::string::npos) << "unsafe link targets are dropped";
  EXPECT_NE(m.find("<ul style=\"margin:0;padding-left:3.25ch\"><li><p style=\"margin:0\"><br/></p></li></ul>"),
            std::string::npos)
      << m;
  // Plain text joins blocks with newlines and drops the marks. The hard break also becomes a
  // newline, and link text stays even when its target was dropped. The empty list paragraph leaves
  // the trailing newline.
  EXPECT_EQ(rich_text_to_plain_text(doc), "T\nih\nokbad\n");
}

}  // namespace
}  // namespace penvas::testing
