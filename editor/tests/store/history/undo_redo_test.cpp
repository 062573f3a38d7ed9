/*
 * Tests the editor's undo history. Stopping points group changes into steps, and some changes
 * clear the redo stack while others keep it. Further tests cover runs nested in different history
 * modes and the rollback when a run throws. Others cover which page-state fields an undo restores,
 * bailing and squashing to marks, and finding marks by name. Each test starts from the EditorTest
 * fixture and reads results through has, x_of, can_undo and can_redo.
 */
#include "support/editor_fixture.hpp"

#include <functional>

namespace penvas {
namespace {

using HistoryTest = testing::EditorTest;

TEST_F(HistoryTest, OneUndoRevertsEverythingSinceTheLastMarkAndEmptyMarksMakeNoSteps) {
  editor.mark_history_stopping_point("one");
  editor.create_shape(geo("shape:a"));
  editor.mark_history_stopping_point("two");
  editor.mark_history_stopping_point("three");
  editor.mark_history_stopping_point("four");
  editor.update_shape(moved("shape:a", 50));
  editor.update_shape(moved("shape:a", 60));

  editor.undo();
  EXPECT_EQ(x_of("shape:a"), 0) << "both unmarked moves are one step";
  editor.undo();
  EXPECT_FALSE(has("shape:a")) << "the empty marks above the creation are passed over";
  EXPECT_FALSE(editor.can_undo());
  // Redo replays the same two steps: first the creation at x 0, then both moves together to 60.
  editor.redo();
  EXPECT_TRUE(has("shape:a"));
  EXPECT_EQ(x_of("shape:a"), 0);
  editor.redo();
  EXPECT_EQ(x_of("shape:a"), 60);
  EXPECT_FALSE(editor.can_redo());
}

TEST_F(HistoryTest, SelectingAfterAnUndoKeepsRedoWhileMovingClearsIt) {
  editor.create_shape(geo("shape:a"));
  editor.mark_history_stopping_point();
  editor.update_shape(moved("shape:a", 10));
  editor.undo();
  ASSERT_TRUE(editor.can_redo());
  // Selecting alone keeps the redo stack, and so does a run in record_preserve_redo_stack mode;
  // only a plain recorded move clears it.
  editor.select({"shape:a"});
  EXPECT_TRUE(editor.can_redo());
  editor.run([&] { editor.update_shape(moved("shape:a", 5)); }, {HistoryMode::record_preserve_redo_stack, std::nullopt});
  EXPECT_TRUE(editor.can_redo());
  editor.update_shape(moved("shape:a", 20));
  EXPECT_FALSE(editor.can_redo());
}

// Undoing a creation makes the editor forget the shape in the page state
// (hover, editing, selection); those follow-up changes belong to the undo.
TEST_F(HistoryTest, ReactionsToAnUndoOrRedoAreNoEditsAndKeepTheOtherStack) {
  struct Case {
    const char* name;
    std::function<void()> touch;
  } cases[] = {
      {"hovered", [&] { editor.set_hovered_shape("shape:a"); }},
      {"edited", [&] { editor.set_editing_shape("shape:a"); }},
      {"selected", [&] { editor.run([&] { editor.select({"shape:a"}); }, {HistoryMode::ignore, std::nullopt}); }},
  };
  // Each pass clears history and removes the text left by the previous pass. It then recreates the
  // same empty text after a mark.
  for (const auto& c : cases) {
    editor.clear_history();
    editor.delete_shapes({"shape:a"});
    editor.mark_history_stopping_point("creating");
    ShapePartial text;
    text.id = "shape:a";
    text.type = "text";
    text.props = {{"richText", {{"type", "doc"}, {"content", Json::array({{{"type", "paragraph"}}})}}}};
    editor.create_shape(text);
    // This puts a page-state reference to the new shape in place, so the undo must also clear that
    // reference without losing the redo.
    c.touch();
    editor.undo();
    EXPECT_FALSE(has("shape:a")) << c.name;
    EXPECT_TRUE(editor.can_redo()) << c.name;
    editor.redo();
    EXPECT_TRUE(has("shape:a")) << c.name;
    c.touch();
    editor.undo();
    EXPECT_TRUE(editor.can_redo()) << c.name << ": after a redo too";
  }
}

// Inside an ignored run, neither an inner record run nor a doubly ignored run starts recording
// again, so nothing can be undone. The mode is back to record once the outer run ends.
TEST_F(HistoryTest, APausedHistoryIsNeverLiftedByANestedRun) {
  editor.run(
      [&] {
        editor.create_shape(geo("shape:a"));
        editor.run([&] { editor.create_shape(geo("shape:b")); }, {HistoryMode::record, std::nullopt});
        editor.run([&] { editor.run([&] { editor.create_shape(geo("shape:c")); }, {HistoryMode::ignore, std::nullopt}); },
                   {HistoryMode::ignore, std::nullopt});
      },
      {HistoryMode::ignore, std::nullopt});
  EXPECT_FALSE(editor.can_undo());
  EXPECT_EQ(editor.history().mode(), HistoryMode::record);
}

TEST_F(HistoryTest, AnIgnoredRunDoesNotClearRedo) {
  editor.create_shape(geo("shape:a"));
  editor.mark_history_stopping_point();
  editor.update_shape(moved("shape:a", 10));
  editor.undo();
  // A change in an ignored run after an undo leaves redo in place. Redo then moves shape:a to 10,
  // and the unrecorded shape stays.
  editor.run([&] { editor.create_shape(geo("shape:unrecorded")); }, {HistoryMode::ignore, std::nullopt});
  EXPECT_TRUE(editor.can_redo());
  editor.redo();
  EXPECT_EQ(x_of("shape:a"), 10);
  EXPECT_TRUE(has("shape:unrecorded"));
}

// Creates, an update and a selection are followed by a create with w of -1, which fails
// validation. All of it is rolled back, the undo count stays the same, and the crash event carries
// the validation message.
TEST_F(HistoryTest, AnExceptionInsideRunLeavesTheStoreExactlyAsBeforeAndCrashesTheEditor) {
  editor.create_shape(geo("shape:a"));
  editor.mark_history_stopping_point();
  const Json before = editor.store().serialize(std::nullopt);
  const auto undos = editor.history().num_undos();
  std::string crash;
  editor.events().on("crash", [&](const Json& payload) { crash = payload["error"]; });
  EXPECT_THROW(editor.run([&] {
    editor.create_shapes({geo("shape:b"), geo("shape:c")});
    editor.update_shape(moved("shape:a", 99));
    editor.select({"shape:b"});
    ShapePartial bad = geo("shape:d");
    bad.props = {{"w", -1}};
    editor.create_shape(bad);
  }),
               ValidationError);
  EXPECT_EQ(editor.store().serialize(std::nullopt), before);
  EXPECT_EQ(editor.history().num_undos(), undos);
  EXPECT_TRUE(editor.is_crashed());
  EXPECT_EQ(crash, "At shape(type = geo).props.w: Expected a non-zero positive number, got -1");
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), 1U) << "derived data is rolled back too";
}

TEST_F(HistoryTest, UndoRestoresSelectionButLeavesEphemeralFieldsAlone) {
  editor.create_shape(geo("shape:a"));
  editor.mark_history_stopping_point();
  editor.select({"shape:a"});
  editor.update_shape(moved("shape:a", 10));
  // The hover is set outside the history and later cleared in a recorded change. The undo brings
  // back the selection of shape:a but leaves the hover unset, since the hover is an ephemeral
  // field.
  InstancePageStateRecord hovering = editor.get_current_page_state();
  hovering.hoveredShapeId = "shape:a";
  editor.run([&] { editor.store().put({hovering}); }, {HistoryMode::ignore, std::nullopt});
  editor.mark_history_stopping_point();
  editor.select({});
  hovering = editor.get_current_page_state();
  hovering.hoveredShapeId.reset();
  editor.store().put({hovering});  // recorded, but ephemeral
  editor.undo();
  EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{"shape:a"});
  EXPECT_EQ(editor.get_current_page_state().hoveredShapeId, std::nullopt);
}

TEST_F(HistoryTest, BailSquashAndMarkLookup) {
  editor.create_shape(geo("shape:a"));
  const std::string drag = editor.mark_history_stopping_point("translating");
  editor.update_shape(moved("shape:a", 10));
  editor.mark_history_stopping_point("inner");
  editor.update_shape(moved("shape:a", 20));
  EXPECT_EQ(editor.get_mark_id_matching("translating"), drag);
  EXPECT_EQ(editor.get_mark_id_matching("nothing"), std::nullopt);
  EXPECT_TRUE(drag.starts_with("[translating]_"));
  // A mark id is its name in brackets, an underscore and a 21-character suffix.
  EXPECT_EQ(drag.size(), std::string("[translating]_").size() + 21);

  // Squashing to drag merges both moves after it into one step, so a single undo takes x from 20
  // back to 0.
  editor.squash_to_mark(drag);
  editor.undo();
  EXPECT_EQ(x_of("shape:a"), 0) << "the squashed step is undone at once";
  editor.redo();
  EXPECT_EQ(x_of("shape:a"), 20);

  const std::string gesture = editor.mark_history_stopping_point("gesture");
  editor.update_shape(moved("shape:a", 30));
  editor.mark_history_stopping_point("mid");
  editor.update_shape(moved("shape:a", 40));
  // Bailing reverts both moves after gesture, to 30 and then 40, back to 20.
  editor.bail_to_mark(gesture);
  EXPECT_EQ(x_of("shape:a"), 20);
  EXPECT_FALSE(editor.can_redo()) << "bailing is not redoable";
  // With an unknown mark, bail changes nothing, and squash logs a warning.
  editor.bail_to_mark("[missing]_x");
  EXPECT_EQ(x_of("shape:a"), 20);
  editor.squash_to_mark("[missing]_x");
  EXPECT_EQ(host.warnings.back(), "Could not find mark to squash to: [missing]_x");
}

TEST_F(HistoryTest, AvailabilityIsObservable) {
  std::vector<std::pair<bool, bool>> seen;
  // The callback fires each time availability changes. The create enables undo, the undo swaps it
  // for redo, the redo swaps back, and clearing turns both off.
  editor.history().on_availability_changed([&](bool u, bool r) { seen.emplace_back(u, r); });
  editor.create_shape(geo("shape:a"));
  editor.undo();
  editor.redo();
  editor.clear_history();
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}, {false, false}}));
}

}  // namespace
}  // namespace penvas
