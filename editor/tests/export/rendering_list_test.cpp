#include "export/rendering_list.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace penvas;

ExportNode leaf(std::string id, PageBox bounds, double opacity = 1) {
  ExportNode node;
  node.id = std::move(id);
  node.page_bounds = bounds;
  node.opacity = opacity;
  return node;
}

// The page's layout: the screenshot frame holding its image, a stroke that
// runs out of the frame, a hidden group with one child; a stamp beside it.
std::vector<ExportPage> screenshot_page() {
  const PageBox frame_box{0, 0, 100, 80};
  ExportNode frame = leaf("frame", frame_box);
  frame.provides_background_for_children = true;
  frame.is_export_bounds_container = true;
  frame.clip_outline = corners_of(frame_box);

  ExportNode image = leaf("image", frame_box);
  image.is_export_bounds_container = true;
  ExportNode group = leaf("group", {10, 10, 10, 10}, 0.5);
  group.hidden = true;
  group.children.push_back(leaf("in-group", {10, 10, 10, 10}, 0.8));
  frame.children = {image, leaf("stroke", {50, 50, 100, 100}, 0.5), group};
  return {ExportPage{frame, leaf("stamp", {200, 0, 40, 40})}};
}

TEST(RenderingList, FrameAloneKeepsItsDescendantsAboveItAndClipped) {
  const auto pages = screenshot_page();
  const std::vector<std::string> given{"frame"};
  const auto list = rendering_list(pages, given);

  std::vector<std::string> ids;
  for (const auto& entry : list) ids.push_back(entry.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"frame", "image", "stroke", "in-group"}));

  // Children draw above the frame; their background layers lie between the
  // frame and their foregrounds.
  EXPECT_EQ(list[0].foreground_index, 8000);
  EXPECT_EQ(list[0].background_index, 4000);
  EXPECT_EQ(list[1].foreground_index, 12001);
  EXPECT_EQ(list[1].background_index, 8001);
  EXPECT_EQ(list[3].foreground_index, 12003);
  EXPECT_EQ(list[3].background_index, 8003);

  // A hidden ancestor's opacity does not count.
  EXPECT_DOUBLE_EQ(list[2].opacity, 0.5);
  EXPECT_DOUBLE_EQ(list[3].opacity, 0.8);

  EXPECT_EQ(list[0].mask, std::nullopt);
  EXPECT_EQ(list[2].masked_bounds, (PageBox{50, 50, 50, 30}));

  const auto items = export_box_items(list);
  const auto box = compute_export_box({items, std::nullopt, 0.0, true, 1});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->box, (PageBox{0, 0, 100, 80}));
}

TEST(RenderingList, AShapeAloneIsStillClippedByAFrameOutsideTheSet) {
  const auto pages = screenshot_page();
  const std::vector<std::string> given{"stroke", "stamp"};
  const auto list = rendering_list(pages, given);
  ASSERT_EQ(list.size(), 2U);
  EXPECT_EQ(list[0].masked_bounds, (PageBox{50, 50, 50, 30}));
  EXPECT_EQ(list[1].id, "stamp");
  EXPECT_EQ(list[1].mask, std::nullopt);
  // Loose shapes: every background below every foreground.
  EXPECT_LT(list[1].background_index, list[0].foreground_index);
  EXPECT_LT(list[0].foreground_index, list[1].foreground_index);
}

}  // namespace
