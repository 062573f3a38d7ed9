/*
 * Covers the editor's shape operations through the editor fixture. It checks creation with
 * generated ids, next-shape styles and parent choice by point, prop merging on update, and the
 * per-page shape limit. It also checks reparenting and its cycle checks, nudging, locks, the page
 * lifecycle, selection rules, and groups dissolving around undo. Each test builds its shapes
 * directly, then reads back records, sorted children, page transforms and bounds.
 */
#include "support/editor_fixture.hpp"
#include "support/screenshot_import.hpp"

#include <functional>

namespace penvas {
namespace {

using ShapeOps = testing::EditorTest;

TEST_F(ShapeOps, NewShapesTakeDefaultsStylesForNextShapesAndIndexesAboveTheirSiblings) {
  // Styles set here apply to shapes created afterwards that carry these style props.
  editor.set_style_for_next_shapes("penvas:color", "orange");
  editor.set_style_for_next_shapes("penvas:size", "xl");
  ShapePartial stroke;
  stroke.type = "draw";
  stroke.props = {{"isPen", true}};
  ShapePartial frame;
  frame.type = "frame";
  editor.create_shapes({stroke, frame, geo("shape:g")});
  // Creating shapes leaves nothing to redo.
  EXPECT_FALSE(editor.can_redo());
  const auto sorted = editor.get_current_page_shapes_sorted();
  ASSERT_EQ(sorted.size(), 3U);
  // The sorted list follows creation order: the draw shape, the frame, then shape:g.
  const auto& draw = std::get<DrawProps>(sorted[0]->props);
  EXPECT_EQ(draw.color, "orange");
  EXPECT_EQ(draw.size, "xl");
  EXPECT_TRUE(draw.isPen);
  EXPECT_EQ(std::get<FrameProps>(sorted[1]->props).color, "black") << "frames have no style props";
  EXPECT_EQ(sorted[2]->id, "shape:g");
  EXPECT_TRUE(sorted[0]->id.starts_with("shape:"));
  // Generated ids are "shape:" followed by 21 characters.
  EXPECT_EQ(sorted[0]->id.size(), 6U + 21U);
  // New shapes get an index above "a0" and the current page as parent.
  EXPECT_LT("a0", sorted[0]->index);
  EXPECT_EQ(sorted[0]->parentId, "page:page");
  EXPECT_EQ(sorted[0]->opacity, 1);
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), 3U);
}

TEST_F(ShapeOps, ParentsAreChosenByPointAndCoordinatesBecomeRelative) {
  testing::import_screenshot(editor, 400, 300);
  ShapePartial stroke;
  stroke.id = "shape:stroke";
  stroke.type = "draw";
  stroke.x = 100;
  stroke.y = 120;
  ShapePartial outside = geo("shape:outside", 500, 10);
  // Point (100, 120) lies inside the 400 × 300 screenshot frame, so the stroke is put in it; x 500
  // lies outside, so that shape stays on the page.
  editor.create_shapes({stroke, outside});
  EXPECT_EQ(editor.get_shape("shape:stroke")->parentId, "shape:screenshot-frame");
  EXPECT_EQ(editor.get_shape("shape:outside")->parentId, "page:page");
  // The pointer marker made by import_screenshot stays on the page.
  EXPECT_EQ(editor.get_shape("shape:screenshot-pointer-up")->parentId, "page:page");

  // With the frame moved to x 1000, a shape at page x 1010 lands inside it and stores x 10
  // relative to the frame. Its page bounds give 1010 back, with the geo's width of 100.
  editor.update_shape(moved("shape:screenshot-frame", 1000));
  ShapePartial inner = geo("shape:inner", 1010, 20);
  editor.create_shape(inner);
  EXPECT_EQ(editor.get_shape("shape:inner")->parentId, "shape:screenshot-frame");
  EXPECT_EQ(editor.get_shape("shape:inner")->x, 10);
  const auto bounds = editor.get_shape_page_bounds("shape:inner");
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds->x, 1010);
  EXPECT_EQ(bounds->w, 100);
  // An unknown id gives no bounds rather than an error.
  EXPECT_EQ(editor.get_shape_page_bounds("shape:nope"), std::nullopt);

  ShapePartial child = geo("shape:child");
  child.parentId = "shape:new-parent";
  ShapePartial parent;
  parent.id = "shape:new-parent";
  parent.type = "frame";
  parent.x = 2000;
  // The child is listed before its new parent in the same batch and still ends up under it.
  editor.create_shapes({child, parent});
  EXPECT_EQ(editor.get_shape("shape:child")->parentId, "shape:new-parent");
  EXPECT_EQ(editor.get_sorted_child_ids_for_parent("shape:new-parent"), std::vector<std::string>{"shape:child"});
  EXPECT_TRUE(editor.get_current_page_shape_ids().contains("shape:child"));
}

TEST_F(ShapeOps, LocksAreRespectedUnlessIgnoredAndDescendantsGoWithTheirParent) {
  testing::import_screenshot(editor, 400, 300);
  // Deleting the locked image by itself is ignored, and so is the move that follows.
  editor.delete_shapes({"shape:screenshot-image"});
  EXPECT_TRUE(has("shape:screenshot-image")) << "a locked shape alone is not deleted";
  editor.update_shape(moved("shape:screenshot-image", 50));
  EXPECT_EQ(x_of("shape:screenshot-image"), 0);
  ShapePartial unlock;
  unlock.id = "shape:screenshot-image";
  unlock.type = "image";
  // Clearing isLocked is allowed on a locked shape, and undo puts the lock back.
  unlock.isLocked = false;
  editor.update_shape(unlock);
  EXPECT_FALSE(editor.get_shape("shape:screenshot-image")->isLocked);
  editor.undo();
  EXPECT_TRUE(editor.get_shape("shape:screenshot-image")->isLocked);

  editor.create_shape(geo("shape:note-on-frame", 10, 10));
  editor.select({"shape:note-on-frame"});
  // Deleting the frame takes its descendants, locked or not, and drops them from the selection.
  editor.delete_shapes({"shape:screenshot-frame"});
  EXPECT_FALSE(has("shape:screenshot-image")) << "descendants go regardless of their lock";
  EXPECT_FALSE(has("shape:note-on-frame"));
  EXPECT_TRUE(editor.get_selected_shape_ids().empty());

  testing::import_screenshot(editor, 400, 300);
  // Clears the page and the asset store in one run with history ignored. ignore_lock decides
  // whether locked shapes, such as the lonely one outside the frame, are deleted too.
  auto clear_all = [&](std::optional<bool> ignore_lock) {
    editor.run(
        [&] {
          const auto& ids = editor.get_current_page_shape_ids();
          editor.delete_shapes(std::vector<std::string>(ids.begin(), ids.end()));
          std::vector<std::string> assets;
          for (const auto* asset : editor.assets().all()) assets.push_back(asset->id);
          editor.assets().remove(assets);
        },
        {HistoryMode::ignore, ignore_lock});
  };
  ShapePartial lonely;
  lonely.id = "shape:lonely-locked";
  lonely.type = "geo";
  lonely.x = 900;
  lonely.isLocked = true;
  editor.create_shape(lonely);
  // Without ignore_lock the locked shape survives; with it, the page and the asset store both end
  // up empty.
  clear_all(std::nullopt);
  EXPECT_TRUE(has("shape:lonely-locked"));
  clear_all(true);
  EXPECT_TRUE(editor.get_current_page_shape_ids().empty());
  EXPECT_TRUE(editor.assets().all().empty());
}

TEST_F(ShapeOps, AnExistingIdIsOverwrittenAndUpdatesMergeProps) {
  ShapePartial first = geo("shape:a", 5, 5);
  first.props = {{"w", 50}, {"color", "red"}};
  editor.create_shape(first);
  ShapePartial patch;
  patch.id = "shape:a";
  patch.type = "geo";
  patch.props = {{"h", 70}};
  patch.meta = {{"note", "kept"}};
  // The update carries only h, so w and color keep their earlier values and meta is added.
  editor.update_shape(patch);
  const auto& props = std::get<GeoProps>(editor.get_shape("shape:a")->props);
  EXPECT_EQ(props.w, 50);
  EXPECT_EQ(props.h, 70);
  EXPECT_EQ(props.color, "red");
  EXPECT_EQ(editor.get_shape("shape:a")->meta.value["note"], "kept");
  // Creating with an existing id replaces the record: w returns to the default 100 and there is
  // still only one shape.
  editor.create_shape(geo("shape:a", 1, 1));
  EXPECT_EQ(std::get<GeoProps>(editor.get_shape("shape:a")->props).w, 100);
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), 1U);
}

TEST_F(ShapeOps, APageHoldsAtMost4000Shapes) {
  std::vector<ShapePartial> many(3999);
  for (auto& p : many) p.type = "geo";
  editor.create_shapes(many);
  ASSERT_EQ(editor.get_current_page_shape_ids().size(), 3999U);
  Json max_shapes;
  editor.events().on("max-shapes", [&](const Json& payload) { max_shapes = payload; });
  std::vector<ShapePartial> two(2);
  for (auto& p : two) p.type = "geo";
  // 3999 plus 2 would exceed 4000, so the whole batch is refused. max-shapes fires with the page's
  // name, its id and the limit.
  editor.create_shapes(two);
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), 3999U);
  EXPECT_EQ(max_shapes, (Json{{"name", "Page 1"}, {"pageId", "page:page"}, {"count", 4000}}));
  // A single shape reaches exactly 4000, which is allowed.
  editor.create_shapes({two[0]});
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), 4000U);
}

TEST_F(ShapeOps, ReparentingKeepsPagePositionAndRefusesCycles) {
  ShapePartial frame;
  frame.id = "shape:f";
  frame.type = "frame";
  frame.x = 100;
  frame.y = 50;
  frame.rotation = 0.5;
  editor.create_shapes({frame, geo("shape:a", 300, 300), geo("shape:b", 310, 300)});
  const auto before = editor.get_shape_page_transform("shape:a");
  // Shapes a and b move into a frame turned by 0.5 radians. The page translation of a is kept and
  // its page rotation stays 0, so its local transform takes up the frame's turn.
  editor.reparent_shapes({"shape:b", "shape:a"}, "shape:f");
  const auto after = editor.get_shape_page_transform("shape:a");
  EXPECT_NEAR(after.e, before.e, 1e-9);
  EXPECT_NEAR(after.f, before.f, 1e-9);
  EXPECT_NEAR(after.rotation(), 0, 1e-9);
  // Children sort by index, so a comes before b although b was passed first.
  EXPECT_EQ(editor.get_sorted_child_ids_for_parent("shape:f"), (std::vector<std::string>{"shape:a", "shape:b"}));
}

// A parent chain that leads back to the shape would make every walk up the
// parents endless: refused before anything changes, and the editor goes on.
TEST_F(ShapeOps, NoPathMakesAShapeItsOwnAncestor) {
  ShapePartial frame;
  frame.id = "shape:f";
  frame.type = "frame";
  editor.create_shapes({frame});
  ShapePartial inner = geo("shape:a");
  inner.parentId = "shape:f";
  ShapePartial deeper = geo("shape:b");
  deeper.parentId = "shape:a";
  editor.create_shapes({inner, deeper});
  const auto with_parent = [](ShapePartial p, std::string parent) {
    p.parentId = std::move(parent);
    return p;
  };
  // frame_under_b puts the top frame under its own grandchild b, while x and y are new shapes that
  // name each other as parent.
  ShapePartial frame_under_b = frame;
  frame_under_b.parentId = "shape:b";
  ShapePartial x = geo("shape:x");
  x.parentId = "shape:y";
  ShapePartial y = geo("shape:y");
  y.parentId = "shape:x";
  struct Case {
    const char* name;
    std::function<void()> attempt;
    std::string message;
  } cases[] = {
      {"update to itself", [&] { editor.update_shapes({with_parent(moved("shape:a", 1), "shape:a")}); },
       "Attempted to reparent a shape to itself!"},
      {"update under a descendant", [&] { editor.update_shapes({frame_under_b}); },
       "Attempted to reparent shape:f under its own descendant shape:b!"},
      {"re-create under a descendant", [&] { editor.create_shapes({frame_under_b}); },
       "Attempted to reparent shape:f under its own descendant shape:b!"},
      {"two new shapes under each other", [&] { editor.create_shapes({x, y}); },
       "Attempted to reparent shape:x under its own descendant shape:y!"},
      {"reparent to itself", [&] { editor.reparent_shapes({"shape:f"}, "shape:f"); },
       "Attempted to reparent a shape to itself!"},
      {"reparent under a descendant", [&] { editor.reparent_shapes({"shape:f"}, "shape:b"); },
       "Attempted to reparent shape:f under its own descendant shape:b!"},
  };
  // After each refused attempt the editor must still run and the tree must be as built: f on the
  // page, a under f, no shape:x, and b still at page x 0.
  for (const auto& c : cases) {
    try {
      c.attempt();
      // Any walk up the parents would now go round for ever.
      FAIL() << c.name << ": accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.name;
    }
    EXPECT_FALSE(editor.is_crashed()) << c.name;
    EXPECT_EQ(editor.get_shape("shape:f")->parentId, "page:page") << c.name;
    EXPECT_EQ(editor.get_shape("shape:a")->parentId, "shape:f") << c.name;
    EXPECT_FALSE(has("shape:x")) << c.name;
    EXPECT_EQ(editor.get_shape_page_bounds("shape:b")->x, 0) << c.name;
  }
}

TEST_F(ShapeOps, NudgingMovesInPageSpaceThroughTurnedParentsAndLeavesLockedShapes) {
  ShapePartial frame;
  frame.id = "shape:f";
  frame.type = "frame";
  frame.x = 100;
  frame.y = 50;
  frame.rotation = 1.5707963267948966;  // a quarter turn
  frame.props = {{"w", 400}, {"h", 400}};
  ShapePartial locked = geo("shape:locked", 600, 600);
  locked.isLocked = true;
  editor.create_shapes({frame, geo("shape:free", 600, 0), locked});
  editor.reparent_shapes({"shape:free"}, "shape:f");
  ShapePartial inside = geo("shape:in", 10, 10);
  inside.parentId = "shape:f";
  editor.create_shape(inside);
  // Gives the page position of a shape's local origin.
  const auto page_origin = [&](const char* id) { return editor.get_shape_page_transform(id).apply({0, 0}); };
  const PagePoint in_before = page_origin("shape:in");
  // The offset is applied in page space. shape:in sits inside a frame turned a quarter, yet it
  // moves by (10, -5) on the page rather than along the frame's axes. The locked shape is left
  // where it was.
  editor.nudge_shapes({"shape:in", "shape:free", "shape:locked"}, {10, -5});
  const PagePoint in_after = page_origin("shape:in");
  EXPECT_NEAR(in_after.x - in_before.x, 10, 1e-9);
  EXPECT_NEAR(in_after.y - in_before.y, -5, 1e-9);
  EXPECT_EQ(editor.get_shape("shape:locked")->x, 600);
}

TEST_F(ShapeOps, PagesKeepTheirSessionStateConsistent) {
  // create returns the new page id, and the page comes with its own camera and instance page state
  // records.
  const auto second = editor.pages().create("Page 2");
  ASSERT_TRUE(second);
  EXPECT_TRUE(editor.store().has("camera:" + *second));
  EXPECT_TRUE(editor.store().has("instance_page_state:" + *second));
  editor.pages().set_current(*second);
  EXPECT_EQ(editor.get_current_page_id(), *second);
  editor.create_shape(geo("shape:on-two"));
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), 1U);
  // An unknown page id is refused with a warning through the host.
  editor.pages().set_current("page:missing");
  EXPECT_EQ(host.warnings.back(), "Tried to set the current page id to a page that doesn't exist.");
  // Removing the current page switches to page:page and removes the page's camera and its shapes.
  editor.pages().remove(*second);
  EXPECT_EQ(editor.get_current_page_id(), "page:page");
  EXPECT_FALSE(editor.store().has("camera:" + *second));
  EXPECT_FALSE(has("shape:on-two"));
  // Creation stops at Editor::kMaxPages, so create's results are dropped here; page indexes must
  // still be strictly increasing.
  for (int i = 0; i < 50; ++i) (void)editor.pages().create("more");
  EXPECT_EQ(editor.pages().all().size(), Editor::kMaxPages);
  const auto pages = editor.pages().all();
  for (std::size_t i = 1; i < pages.size(); ++i) EXPECT_LT(pages[i - 1]->index, pages[i]->index);
}

TEST_F(ShapeOps, SelectionDropsShapesWhoseAncestorIsSelected) {
  ShapePartial group;
  group.id = "shape:g";
  group.type = "group";
  ShapePartial inner = geo("shape:in");
  inner.parentId = "shape:g";
  ShapePartial sibling = geo("shape:in2");
  sibling.parentId = "shape:g";
  editor.create_shapes({group, inner, sibling, geo("shape:out")});
  // A child whose ancestor is also selected is dropped from the selection.
  editor.select({"shape:g", "shape:in"});
  EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{"shape:g"});
  editor.select({"shape:in"});
  // Selecting a shape inside a group focuses that group.
  EXPECT_EQ(editor.get_current_page_state().focusedGroupId, "shape:g");
  // Deleting one of two children leaves the group with a single child, so the group dissolves and
  // the remaining child moves to the page.
  editor.delete_shape("shape:in");
  EXPECT_FALSE(has("shape:g")) << "a group left with one child dissolves";
  EXPECT_EQ(editor.get_shape("shape:in2")->parentId, "page:page");
}

TEST_F(ShapeOps, UndoAndRedoGiveBackAGroupThatWasMadeEmpty) {
  ShapePartial group;
  group.id = "shape:g";
  group.type = "group";
  // The stopping points split history into two steps: the empty group, then its two children.
  editor.mark_history_stopping_point();
  editor.create_shape(group);
  editor.mark_history_stopping_point();
  ShapePartial first = geo("shape:a");
  first.parentId = "shape:g";
  ShapePartial second = geo("shape:b", 50);
  second.parentId = "shape:g";
  editor.create_shapes({first, second});
  const std::string filled = editor.snapshots().get()["document"].dump();

  // Undo goes back to the empty group, which is not dissolved during the replay.
  editor.undo();
  EXPECT_TRUE(has("shape:g")) << "the step before the children had the group, empty";
  EXPECT_FALSE(has("shape:a"));
  editor.redo();
  // Redo must give back exactly the document seen before the undo.
  EXPECT_EQ(editor.snapshots().get()["document"].dump(), filled);
  // undo and redo return the editor, so they chain.
  editor.undo().undo();
  EXPECT_FALSE(has("shape:g"));
  editor.redo().redo();
  EXPECT_EQ(editor.snapshots().get()["document"].dump(), filled);

  editor.delete_shape("shape:a");
  EXPECT_FALSE(has("shape:g")) << "outside a replay a group left with one child still dissolves";
}

}  // namespace
}  // namespace penvas
