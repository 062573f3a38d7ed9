/*
 * Exercises the editor's snapshot service, which reads the document and session records out as a
 * tree or as text and loads them back into the same editor or a fresh one. Each test puts content
 * into the fixture's `editor` through screenshot imports or shape creation, takes a snapshot, and
 * checks what a load keeps, replaces or refuses. A failed load must throw and leave the earlier
 * snapshot unchanged. A successful load must leave nothing to undo.
 */
#include <functional>
#include <string>
#include <utility>

#include "support/editor_fixture.hpp"
#include "builtin/builtin_parts.hpp"
#include "support/screenshot_import.hpp"

namespace penvas {
namespace {

using Snapshots = testing::EditorTest;

// Importing one screenshot must yield one document, page, user, image asset, frame and image
// shape, plus four text shapes, and the import itself must not be undoable.
TEST_F(Snapshots, TheFirstImportGivesExactlyTheDocumentRecordsAndOnePageState) {
  testing::import_screenshot(editor, 800, 600);
  EXPECT_FALSE(editor.can_undo());
  const Json snapshot = editor.snapshots().get();
  // Each record is keyed as its typeName, followed by "/type" when the record has a type field, so
  // shapes and assets are told apart by subtype. A multiset keeps all four text shapes in the
  // count.
  std::multiset<std::string> kinds;
  for (const auto& [id, record] : snapshot["document"]["store"].items()) {
    kinds.insert(record["typeName"].get<std::string>() +
                 (record.contains("type") ? "/" + record["type"].get<std::string>() : std::string()));
  }
  EXPECT_EQ(kinds, (std::multiset<std::string>{"document", "page", "user", "asset/image", "shape/frame", "shape/image",
                                                "shape/text", "shape/text", "shape/text", "shape/text"}));
  // The session holds exactly one page state, matching the single page record.
  EXPECT_EQ(snapshot["session"]["pageStates"].size(), 1U);
  EXPECT_EQ(snapshot["document"]["schema"]["schemaVersion"], 2);
  // The schema keeps a version per record sequence, and the note-shape sequence must read 12.
  EXPECT_EQ(snapshot["document"]["schema"]["sequences"]["com.penvas.shape.note"], 12);
  // A second import of the same size adds another asset and does not reuse or replace the first,
  // so the count becomes two.
  testing::import_screenshot(editor, 800, 600);
  EXPECT_EQ(editor.assets().all().size(), 2U) << "a second import keeps the first asset";
}

// The snapshot holds a shape, a selection and the grid-mode session flag, so both its document
// part and its session part can be compared after the round trip.
TEST_F(Snapshots, RoundTripIntoANewEditorGivesTheSameSnapshot) {
  testing::import_screenshot(editor, 640, 480);
  editor.create_shape(geo("shape:box", 20, 20));
  editor.select({"shape:box"});
  editor.update_instance_state({{"isGridMode", true}});
  const Json snapshot = editor.snapshots().get();

  testing::FakeHost other_host(99);
  other_host.storage = host.storage;  // same user preferences
  // Passing the snapshot in EditorOptions builds the editor from it, and the result must equal the
  // source snapshot exactly and start with an empty history.
  Editor copy(other_host, builtin_parts(), EditorOptions{snapshot});
  EXPECT_EQ(copy.snapshots().get(), snapshot);
  EXPECT_TRUE(copy.get_instance_state().isGridMode) << "creating from a snapshot overwrites the session flags";
  EXPECT_FALSE(copy.can_undo());
  EXPECT_EQ(copy.get_current_page_shape_ids(), editor.get_current_page_shape_ids());

  // This editor is built without a snapshot and then given one through load(), so it keeps its own
  // session flags but still takes the selection from the snapshot.
  Editor plain(other_host, builtin_parts());
  plain.snapshots().load(snapshot);
  EXPECT_FALSE(plain.get_instance_state().isGridMode) << "without the overwrite the editor keeps its own flags";
  EXPECT_EQ(plain.get_selected_shape_ids(), std::vector<std::string>{"shape:box"});
}

// The meta string holds a quote, a backslash, a tab, a control character and a non-ASCII mark, and
// the coordinates include a tiny negative number. A standard JSON parse of get_text() must still
// give back exactly the tree from get().
TEST_F(Snapshots, TheSnapshotTextReadsBackAsTheSnapshotTree) {
  testing::import_screenshot(editor, 640, 480);
  ShapePartial box = geo("shape:box", 20.125, -3e-7);
  box.meta = {{"note", "quote \" backslash \\ tab \t bell \u0007 ✓"}, {"n", 1}};
  editor.create_shape(box);
  // This arrow is given only an id and a type, so every other field comes from the shape's
  // defaults.
  ShapePartial arrow;
  arrow.id = "shape:arrow";
  arrow.type = "arrow";
  editor.create_shape(arrow);
  EXPECT_EQ(Json::parse(editor.snapshots().get_text()), editor.snapshots().get());
}

TEST_F(Snapshots, LoadingIntoALiveEditorLeavesNothingToUndo) {
  // Taken before any shape exists, so loading it later empties the page.
  const Json empty = editor.snapshots().get();
  // The stopping point before the create makes sure there is an undoable step for the load to
  // discard.
  editor.mark_history_stopping_point();
  editor.create_shape(geo("shape:box", 0, 0));
  ASSERT_TRUE(editor.can_undo());
  editor.snapshots().load(empty);
  EXPECT_FALSE(editor.can_undo()) << "the old steps describe records the snapshot replaced";
  // This undo runs on an empty history and must change nothing, so the page stays as empty as the
  // loaded snapshot.
  editor.undo();
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), 0U);
}

TEST_F(Snapshots, LoadingFallsBackToTheFirstPageAndRefusesOtherSchemas) {
  Json snapshot = editor.snapshots().get();
  // No page record has this current page id, so the load falls back to the first page,
  // "page:page".
  snapshot["session"]["currentPageId"] = "page:gone";
  editor.snapshots().load(snapshot);
  EXPECT_EQ(editor.get_current_page_id(), "page:page");

  Json bad = snapshot;
  // The migration step rejects any schema version other than the editor's, with the message
  // checked below. FAIL runs only if load returns normally.
  bad["document"]["schema"]["schemaVersion"] = 7;
  try {
    editor.snapshots().load(bad);
    FAIL() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Failed to migrate snapshot: migration-error");
  }
}

TEST_F(Snapshots, ALoopOfParentsIsRefusedAndTheDocumentStays) {
  editor.create_shape(geo("shape:a", 0, 0));
  editor.create_shape(geo("shape:b", 50, 50));
  const Json before = editor.snapshots().get();
  Json looped = before;
  // Shapes a and b name each other as parent, so neither chain ever reaches a page.
  looped["document"]["store"]["shape:a"]["parentId"] = "shape:b";
  looped["document"]["store"]["shape:b"]["parentId"] = "shape:a";
  const auto load_tree = [&] { editor.snapshots().load(looped); };
  const auto load_text = [&] { editor.snapshots().load_text(looped.dump()); };
  // The same input goes through both the tree loader and the text loader. Each must throw
  // invalid_argument and leave the document equal to `before`.
  for (const auto& load : {std::function<void()>(load_tree), std::function<void()>(load_text)}) {
    EXPECT_THROW(load(), std::invalid_argument);
    EXPECT_EQ(editor.snapshots().get(), before);
  }
}

TEST_F(Snapshots, AShapeWhoseParentsEndNowhereIsRefusedAndTheDocumentStays) {
  editor.create_shape(geo("shape:a", 0, 0));
  editor.create_shape(geo("shape:b", 50, 50));
  const Json before = editor.snapshots().get();
  // A missing page directly, and one above a parent that exists.
  for (const auto& [child, parent] : {std::pair{"shape:a", "page:gone"}, std::pair{"shape:b", "shape:gone"},
                                      std::pair{"shape:a", "shape:b"}}) {
    // Each case starts again from `before` and changes only the parent of `child`.
    Json dangling = before;
    dangling["document"]["store"][child]["parentId"] = parent;
    if (std::string(parent) == "shape:b") dangling["document"]["store"]["shape:b"]["parentId"] = "page::page";
    const auto load_tree = [&] { editor.snapshots().load(dangling); };
    const auto load_text = [&] { editor.snapshots().load_text(dangling.dump()); };
    for (const auto& load : {std::function<void()>(load_tree), std::function<void()>(load_text)}) {
      // The streamed child and parent say which case failed.
      EXPECT_THROW(load(), std::invalid_argument) << child << " under " << parent;
      EXPECT_EQ(editor.snapshots().get(), before);
    }
  }
}

// Removing the instance record leaves no session state, so get() must throw runtime_error with
// this message rather than return a partial snapshot.
TEST_F(Snapshots, ASnapshotNeedsTheSessionState) {
  editor.store().remove({"instance:instance"});
  try {
    (void)editor.snapshots().get();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Session state is not ready yet");
  }
}

}  // namespace
}  // namespace penvas
