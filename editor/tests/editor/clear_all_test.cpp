/*
 * Tests for clear_all. On an editable editor it removes every shape on the current page, locked
 * ones included, and every asset; it leaves other pages alone and leaves no undo history. On a
 * read-only editor it changes nothing.
 */
#include "editor/clear_all.hpp"
#include "support/editor_fixture.hpp"
#include "support/screenshot_import.hpp"

namespace penvas {
namespace {

using ClearAll = testing::EditorTest;

TEST_F(ClearAll, EmptiesThePageAndAssetsAndUndoBringsNothingBack) {
  testing::import_screenshot(editor, 400, 300);
  // A stopping point and two edits create history that clear_all has to erase.
  editor.mark_history_stopping_point("draw");
  editor.create_shape(geo("shape:box", 50, 50));
  editor.update_shape(moved("shape:box", 80));
  const std::string first_page = editor.get_current_page_id();
  const auto other = editor.pages().create("Other");
  ASSERT_TRUE(other);
  // The second page gets a shape of its own before switching back, so the test can check that
  // clear_all stays on the current page.
  editor.pages().set_current(*other);
  editor.create_shape(geo("shape:elsewhere"));
  editor.pages().set_current(first_page);
  ASSERT_TRUE(editor.get_shape("shape:screenshot-image")->isLocked);

  clear_all(editor);

  EXPECT_TRUE(editor.get_current_page_shape_ids().empty()) << "the locked screenshot goes too";
  EXPECT_TRUE(editor.assets().all().empty());
  EXPECT_TRUE(has("shape:elsewhere")) << "other pages keep their shapes";
  EXPECT_FALSE(editor.can_undo());
  // undo is still called to show that it brings back neither the screenshot nor the box.
  editor.undo();
  EXPECT_FALSE(has("shape:screenshot-image"));
  EXPECT_FALSE(has("shape:box"));
  EXPECT_FALSE(editor.is_crashed());
}

TEST_F(ClearAll, ReadOnlyEditorKeepsEverything) {
  testing::import_screenshot(editor, 400, 300);
  // Setting the instance's read-only flag is what makes clear_all leave both the shape and the
  // asset.
  editor.update_instance_state({{"isReadonly", true}});
  clear_all(editor);
  EXPECT_TRUE(has("shape:screenshot-image"));
  EXPECT_EQ(editor.assets().all().size(), 1U);
}

}  // namespace
}  // namespace penvas
