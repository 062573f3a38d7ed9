#include "support/editor_fixture.hpp"

namespace penvas::testing {
namespace {

using BailAfterUndo = EditorTest;

// An undo leaves the changes after the mark ready to redo; bailing past that
// mark then takes the document to a state those changes were never made on.
// Redoing them there put a deleted shape back on the next undo.
TEST_F(BailAfterUndo, LeavesNothingToRedoOnAStateItDoesNotFit) {
  const std::string start = editor.snapshots().get()["document"].dump();
  editor.mark_history_stopping_point("first");
  editor.create_shape(geo("shape:a"));
  editor.mark_history_stopping_point("second");
  editor.delete_shape("shape:a");
  editor.undo();
  ASSERT_TRUE(has("shape:a"));
  ASSERT_TRUE(editor.can_redo());

  editor.bail();
  EXPECT_FALSE(has("shape:a"));
  EXPECT_FALSE(editor.can_redo());
  editor.redo();
  while (editor.can_undo()) editor.undo();
  EXPECT_EQ(editor.snapshots().get()["document"].dump(), start);
  EXPECT_FALSE(has("shape:a"));
}

TEST_F(BailAfterUndo, ToANamedMarkAlsoDropsTheRedos) {
  const std::string mark = editor.mark_history_stopping_point("first");
  editor.create_shape(geo("shape:a"));
  editor.mark_history_stopping_point("second");
  editor.update_shape(moved("shape:a", 40));
  editor.undo();
  ASSERT_TRUE(editor.can_redo());
  editor.bail_to_mark(mark);
  EXPECT_FALSE(has("shape:a"));
  EXPECT_FALSE(editor.can_redo());
}

}  // namespace
}  // namespace penvas::testing
