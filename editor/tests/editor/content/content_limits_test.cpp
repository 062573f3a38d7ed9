/*
 * Tests the size limits applied when content is pasted through EditorApi's JSON calls. Helpers
 * build Content from scratch: each shape is a root on page:page at index a1, a drawing repeats one
 * encoded segment, and a text shape holds a rich-text doc of one paragraph or a paragraph wrapped
 * in lists. Each crafted case goes to pasteContent, and the test compares the answer's error code
 * and message along with the page's shape count.
 */
#include "editor/content/content.hpp"
#include "penvas/editor_api.hpp"
#include "shapes/draw/encoding.hpp"
#include "store/store.hpp"
#include "support/editor_fixture.hpp"

#include <string>

namespace penvas::testing {
namespace {

Json content_of(std::vector<ShapeRecord> shapes) {
  Content content;
  content.schema = store_schema();
  // Every shape is listed as a root, so none needs a parent inside the content.
  for (auto& shape : shapes) content.root_shape_ids.push_back(shape.id);
  content.shapes = std::move(shapes);
  return content_to_json(content);
}

ShapeRecord shape(const std::string& id, ShapeProps props) {
  ShapeRecord record;
  record.id = id;
  record.parentId = "page:page";
  record.index = "a1";
  record.props = std::move(props);
  return record;
}

// All segments are copies of one segment; its points lie along x, step apart, all at y 2, so a
// step of 0 stacks them on one spot.
ShapeRecord drawing(std::size_t segments, std::size_t points_each, const char* type = "free", double step = 0) {
  DrawProps props;
  std::vector<InkPoint> points;
  for (std::size_t i = 0; i < points_each; ++i) points.push_back(InkPoint{step * static_cast<double>(i), 2, 0.5});
  props.segments.assign(segments, DrawSegment{type, encode_points(points)});
  return shape("shape:drawn", props);
}

Json paragraph_doc(const std::string& text) {
  return Json{{"type", "doc"},
              {"content", Json::array({Json{{"type", "paragraph"}, {"content", Json::array({Json{{"type", "text"}, {"text", text}}})}}})}};
}

ShapeRecord text_shape(const std::string& id, Json doc) {
  TextProps props;
  props.richText.value = std::move(doc);
  return shape(id, props);
}

// A document nested `levels` deep in lists.
Json nested_doc(int levels) {
  // The bare paragraph node is wrapped once per level in a bulletList, so nested_doc(400) puts the
  // paragraph 400 lists deep.
  Json node = paragraph_doc("deep")["content"][0];
  for (int i = 0; i < levels; ++i) node = Json{{"type", "bulletList"}, {"content", Json::array({node})}};
  return Json{{"type", "doc"}, {"content", Json::array({node})}};
}

// Each is refused whole with its reason and nothing is put; what stays
// within the bounds pastes.
TEST(ContentLimits, CraftedContentPastTheBoundsIsRefusedWithItsReason) {
  FakeHost host;
  // Both callbacks throw away whatever the API sends out.
  EditorApi api(host, "{}", [](const std::string&) {}, [](std::string_view, const std::string&) {});
  // One character past the 100,000 limit.
  const std::string long_text(100'001, 'a');
  // The text limit applies to the whole content: two shapes of 60,000 each are refused at 120,000,
  // although each alone would pass. 600 segments and 99,000 characters sit just within their
  // bounds.
  const struct {
    Json content;
    const char* message;  // null: pasted
  } cases[] = {
      {content_of({drawing(10'000, 0)}), "Could not put content: a drawn shape has 10,000 segments, at most 600."},
      {content_of({drawing(1, 20'000)}), "Could not put content: a drawn shape is drawn through 20,000 points, at most 10,000."},
      // A straight segment is drawn through a point every 16 units: 200 stored
      // points 60 000 units apart make a line of 750 000.
      {content_of({drawing(1, 200, "straight", 60'000)}),
       "Could not put content: a drawn shape is drawn through 746,252 points, at most 10,000."},
      {content_of({text_shape("shape:t", paragraph_doc(long_text))}),
       "Could not put content: its text is 100,001 characters, at most 100,000."},
      {content_of({text_shape("shape:t1", paragraph_doc(std::string(60'000, 'b'))),
                   text_shape("shape:t2", paragraph_doc(std::string(60'000, 'c')))}),
       "Could not put content: its text is 120,000 characters, at most 100,000."},
      {content_of({text_shape("shape:t", nested_doc(400))}), "Could not put content: it is nested more than 80 levels deep."},
      {content_of({drawing(600, 10)}), nullptr},
      {content_of({text_shape("shape:t", paragraph_doc(std::string(99'000, 'd')))}), nullptr},
  };
  for (const auto& c : cases) {
    // This count is the baseline: a refusal must leave it unchanged, and a paste adds exactly its
    // one shape.
    const std::size_t before = api.editor().get_current_page_shape_ids().size();
    const Json answer = Json::parse(api.call("pasteContent", Json{{"content", c.content}}.dump()));
    if (c.message == nullptr) {
      EXPECT_TRUE(answer.contains("ok")) << answer.dump().substr(0, 200);
      EXPECT_EQ(api.editor().get_current_page_shape_ids().size(), before + 1);
      continue;
    }
    EXPECT_EQ(answer["error"]["code"], "refused") << c.message;
    EXPECT_EQ(answer["error"]["message"], c.message);
    EXPECT_EQ(api.editor().get_current_page_shape_ids().size(), before) << c.message;
  }
  // After all the refusals the editor must still be running.
  EXPECT_FALSE(api.editor().is_crashed());

  // pasteText applies the same 100,000 limit to plain text, with its own message.
  const Json text_answer = Json::parse(api.call("pasteText", Json{{"text", long_text}}.dump()));
  EXPECT_EQ(text_answer["error"]["message"], "The text is too long to paste: 100,001 characters, at most 100,000.");
}

}  // namespace
}  // namespace penvas::testing
