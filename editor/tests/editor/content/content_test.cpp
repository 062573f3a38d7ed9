/*
 * Tests for copying and pasting content within one editor, plus refusals through the JSON API. The
 * fixture's copy takes shapes with get_content_from_current_page and sends them through JSON, as
 * the clipboard would. paste_content returns the ids it created, which end up selected, and one
 * undo step removes a paste. The cases check that bindings survive only between shapes pasted
 * together, that assets come back, where copies land, the shape limit, unreadable or looping
 * content, and that odd content still leaves the store sound.
 */
#include "editor/bindings/arrow_bindings.hpp"
#include "editor/content/get_content.hpp"
#include "editor/content/paste_content.hpp"
#include "penvas/editor_api.hpp"
#include "support/screenshot_import.hpp"
#include "support/store_invariants.hpp"
#include "tools/input_test_support.hpp"

#include <algorithm>

namespace penvas::testing {
namespace {

// Copies go through JSON, as they do through the clipboard.
Content through_clipboard(const Content& content) { return content_from_json(Json::parse(content_to_json(content).dump())); }

class ContentTest : public InputTest {
 protected:
  // A box is a geo shape, size × size at x, y, with a solid fill.
  void box(const std::string& id, double x, double y, double size = 100) {
    ShapePartial p = geo(id, x, y);
    p.props = {{"w", size}, {"h", size}, {"fill", "solid"}};
    editor.create_shape(p);
  }
  Content copy(const std::vector<std::string>& ids) {
    auto content = get_content_from_current_page(editor, ids);
    // A missing copy fails the test but still returns an empty Content so the caller can go on.
    EXPECT_TRUE(content.has_value());
    return content ? through_clipboard(*content) : Content{};
  }
  std::string bound_to(const std::string& arrow, const char* terminal) {
    const auto b = arrow_bindings(editor).binding(arrow, terminal);
    // "-" stands for no binding on that end, so a missing binding compares like an id.
    return b ? b->toId : std::string("-");
  }
  Box bounds(const std::string& id) { return *editor.get_shape_page_bounds(id); }
};

TEST_F(ContentTest, PastedArrowsStayBoundOnlyToShapesPastedWithThem) {
  box("shape:a", 0, 0);
  box("shape:b", 300, 0);
  editor.set_current_tool("arrow");
  // The arrow starts inside box a at 50, 50 and ends inside box b at 350, 50, so its ends bind to
  // those boxes.
  down(50, 50);
  move(200, 50);
  move(350, 50);
  up(350, 50);
  const std::string arrow = shapes_of("arrow").front()->id;
  ASSERT_EQ(bound_to(arrow, "end"), "shape:b");
  const Box drawn = bounds(arrow);

  // Box b and the arrow: the copy's end holds the copy of b, its start
  // (bound to a, left behind) holds nothing.
  const auto both = paste_content(editor, copy({arrow, "shape:b"}), std::nullopt);
  ASSERT_EQ(both.size(), 2U);
  // The arrow's copy is found by its type, so the order of the returned ids does not matter.
  const auto arrow_copy = *std::find_if(both.begin(), both.end(), [&](const std::string& id) {
    return editor.get_shape(id)->type() == "arrow";
  });
  // Whichever id is not the arrow is the box copy.
  const auto box_copy = both[0] == arrow_copy ? both[1] : both[0];
  EXPECT_EQ(bound_to(arrow_copy, "end"), box_copy);
  EXPECT_EQ(bound_to(arrow_copy, "start"), "-");
  EXPECT_EQ(bound_to(arrow, "end"), "shape:b") << "the original keeps its binding";
  EXPECT_EQ(editor.get_selected_shape_ids(), both);

  // The arrow alone: unbound, where the original is drawn.
  const auto alone = paste_content(editor, copy({arrow}), std::nullopt);
  ASSERT_EQ(alone.size(), 1U);
  EXPECT_EQ(bound_to(alone[0], "start"), "-");
  EXPECT_EQ(bound_to(alone[0], "end"), "-");
  // Unbound, the copy keeps the original's position and extent to within 0.01.
  const Box pasted = bounds(alone[0]);
  EXPECT_NEAR(pasted.x, drawn.x, 0.01);
  EXPECT_NEAR(pasted.y, drawn.y, 0.01);
  EXPECT_NEAR(pasted.w, drawn.w, 0.01);

  // One undo step per paste.
  editor.undo();
  // Undo removes only the latest paste; the earlier arrow copy stays.
  EXPECT_EQ(editor.get_shape(alone[0]), nullptr);
  EXPECT_NE(editor.get_shape(arrow_copy), nullptr);
}

TEST_F(ContentTest, TheLockedScreenshotPastesUnlockedWithItsAsset) {
  import_screenshot(editor, 400, 300);
  const Content content = copy({"shape:screenshot-image"});
  ASSERT_EQ(content.assets.size(), 1U);
  const std::string asset = content.assets[0].id;
  // With the asset gone from the store, only the content's own copy can bring it back.
  editor.assets().remove({asset});

  const auto pasted = paste_content(editor, content, std::nullopt);
  ASSERT_EQ(pasted.size(), 1U);
  const ShapeRecord* image = editor.get_shape(pasted[0]);
  // The copy is unlocked even though the source image was imported locked.
  EXPECT_FALSE(image->isLocked);
  EXPECT_EQ(std::get<ImageProps>(image->props).assetId, asset);
  EXPECT_NE(editor.get_asset(asset), nullptr) << "the asset comes back with the content";
}

// Where a copy of a shape in the screenshot frame lands, by what is in view
// and what is selected.
TEST_F(ContentTest, PlacementFollowsTheViewAndTheSelection) {
  struct Case {
    const char* name;
    double camera_x;  // the page's x at the viewport's left (zoom 1, 1080 × 720)
    bool select_frame;
    double centre_x, centre_y;  // where the copy's centre lands
    bool in_frame;
  };
  // In view, the copy returns to its old place in the frame: 100 + 50 = 150 on both axes. Out of
  // view, it goes to the viewport centre, 3000 + 1080 / 2 and 720 / 2, outside the frame. With the
  // frame selected, it goes inside it, centred at 200, 150, half of the 400 × 300 import.
  const Case cases[] = {
      {"in view: where it was, back in the frame", 0, false, 150, 150, true},
      {"out of view: the viewport's centre", 3000, false, 3000 + 540, 360, false},
      {"frame selected: into the frame, centred", 0, true, 200, 150, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    import_screenshot(editor, 400, 300);
    ShapePartial inside = geo("shape:inside", 100, 100);
    inside.props = {{"w", 100}, {"h", 100}};
    inside.parentId = "shape:screenshot-frame";
    editor.create_shape(inside);
    const Content content = copy({"shape:inside"});
    editor.camera().set_camera({-c.camera_x, 0, 1});
    editor.select_none();
    if (c.select_frame) editor.select({"shape:screenshot-frame"});

    const auto pasted = paste_content(editor, content, std::nullopt);
    ASSERT_EQ(pasted.size(), 1U);
    const Box b = bounds(pasted[0]);
    EXPECT_NEAR(b.x + b.w / 2, c.centre_x, 0.01);
    EXPECT_NEAR(b.y + b.h / 2, c.centre_y, 0.01);
    EXPECT_EQ(editor.get_shape(pasted[0])->parentId == "shape:screenshot-frame", c.in_frame);
    // Both the copy and its source are deleted, so the next case can create shape:inside again.
    editor.delete_shapes({pasted[0], "shape:inside"});
  }
}

TEST_F(ContentTest, ContentPastTheShapeLimitPutsNothing) {
  std::vector<ShapePartial> many;
  // 3999 shapes plus box a make 4000, the count at which pasting is refused.
  for (int i = 0; i < 3999; ++i) many.push_back(geo("shape:g" + std::to_string(i), i, 0));
  editor.create_shapes(many);
  box("shape:a", 0, 200);
  Json emitted;
  editor.events().on("max-shapes", [&](const Json& payload) { emitted = payload; });
  const Content content = copy({"shape:a"});
  ASSERT_EQ(editor.get_current_page_shape_ids().size(), 4000U);

  // Even one more shape is refused: nothing is created, and the max-shapes event carries the
  // count, 4000.
  EXPECT_TRUE(paste_content(editor, content, std::nullopt).empty());
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), 4000U);
  EXPECT_EQ(emitted.value("count", 0), 4000);
}

// Through the JSON API, as the page calls it.
TEST_F(ContentTest, ContentThatCannotBeReadIsRefusedWithItsReason) {
  EditorApi api(host, "{}", [](const std::string&) {}, [](std::string_view, const std::string&) {});
  const Json schema = store_schema();
  Json old_schema = schema;
  // Content written under schema version 1 has to be migrated, and here that migration fails.
  old_schema["schemaVersion"] = 1;
  // A shape record holding only a typeName and an id.
  Json bad_record = Json{{"schema", schema}, {"shapes", Json::array({Json{{"typeName", "shape"}, {"id", "x"}}})}};
  const struct {
    Json content;
    const char* message;
  } cases[] = {
      {Json{{"shapes", Json::array()}}, "Could not put content:\ncontent is missing a schema."},
      {Json("text"), "Could not put content:\ncontent is missing a schema."},
      {Json{{"schema", old_schema}, {"shapes", Json::array()}}, "Could not put content: could not migrate content"},
      {bad_record, "Could not put content: could not migrate content"},
  };
  for (const auto& c : cases) {
    // Each case must be refused with code refused and its exact message.
    const Json answer = Json::parse(api.call("putContentOntoCurrentPage", Json{{"content", c.content}}.dump()));
    EXPECT_EQ(answer["error"]["code"], "refused") << answer.dump();
    EXPECT_EQ(answer["error"]["message"], c.message) << c.content.dump();
  }
  // A parent chain that loops is refused before anything is put.
  ShapeRecord loop_a;
  loop_a.id = "shape:p";
  loop_a.parentId = "shape:q";
  loop_a.index = "a1";
  loop_a.props = GeoProps{};
  ShapeRecord loop_b = loop_a;
  loop_b.id = "shape:q";
  loop_b.parentId = "shape:p";
  const Json looping{{"schema", schema},
                     {"shapes", Json::array({record_to_json(Record(loop_a)), record_to_json(Record(loop_b))})}};
  const Json answer = Json::parse(api.call("pasteContent", Json{{"content", looping}}.dump()));
  EXPECT_EQ(answer["error"]["code"], "refused");
  EXPECT_FALSE(api.editor().is_crashed());
  EXPECT_TRUE(api.editor().get_current_page_shape_ids().empty());
}

// Content from another program may join what this one never would; what is
// put still makes a sound store, and one undo takes it all back.
TEST_F(ContentTest, StrangeContentStillPutsASoundStore) {
  import_screenshot(editor, 400, 300);
  box("shape:a", 500, 0);
  box("shape:b", 700, 0);
  Content content = copy({"shape:a", "shape:b"});
  // The orphan copies box a's record under a new id, with a parent the content does not hold.
  ShapeRecord orphan = content.shapes[0];
  orphan.id = "shape:orphan";
  orphan.parentId = "shape:screenshot-frame";  // a parent the content lacks
  content.shapes.push_back(orphan);
  content.shapes.push_back(content.shapes[0]);  // listed twice
  BindingRecord odd;  // between two boxes, and one to a shape left behind
  odd.id = "binding:odd";
  odd.fromId = "shape:a";
  odd.toId = "shape:b";
  BindingRecord dangling = odd;
  dangling.id = "binding:dangling";
  dangling.toId = "shape:screenshot-image";
  content.bindings = {odd, dangling};
  const std::size_t before = editor.get_current_page_shape_ids().size();

  const auto pasted = paste_content(editor, through_clipboard(content), std::nullopt);
  // Three shapes come out: a, b and the orphan; the second listing of a adds nothing.
  EXPECT_EQ(pasted.size(), 3U);
  EXPECT_FALSE(editor.is_crashed());
  EXPECT_EQ(broken_store_invariant(editor), std::nullopt);
  // The orphan, whose parent was missing, lands on the page like the others.
  for (const auto& id : pasted) EXPECT_EQ(editor.get_shape(id)->parentId.starts_with("page:"), true) << id;
  // One undo removes every pasted shape, bringing the count back to its earlier value.
  editor.undo();
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), before);
  EXPECT_EQ(broken_store_invariant(editor), std::nullopt);
}

}  // namespace
}  // namespace penvas::testing
