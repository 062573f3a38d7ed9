#include "styles/style_choice.hpp"

#include <gtest/gtest.h>

namespace penvas {
namespace {

TEST(StyleChoice, TargetsDependOnToolSelectionAndAccelerator) {
  const struct {
    bool select_tool, has_selection, accelerator;
    bool selection, next_shapes;
  } cases[] = {
      {true, true, false, true, true},     // pick with strokes selected: both
      {true, true, true, true, false},     // Ctrl held: the selection only
      {true, false, true, false, true},    // nothing selected: next shapes anyway
      {false, false, false, false, true},  // drawing tool: next shapes
      {false, true, false, false, true},
  };
  for (const auto& c : cases) {
    const auto targets = style_choice_targets(c.select_tool, c.has_selection, c.accelerator);
    EXPECT_EQ(targets.selection, c.selection);
    EXPECT_EQ(targets.next_shapes, c.next_shapes);
  }
}

TEST(StyleChoice, ChangingStyleHoldsForASecondAfterTheLastPick) {
  ChangingStyleFlag flag;
  EXPECT_FALSE(flag.is_changing(0));
  flag.mark(100);
  EXPECT_TRUE(flag.is_changing(1099));
  flag.mark(900);
  EXPECT_TRUE(flag.is_changing(1500));
  EXPECT_FALSE(flag.is_changing(1900));
}

}  // namespace
}  // namespace penvas
