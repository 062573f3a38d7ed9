#include "export/export_box.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "export/clip_mask.hpp"

namespace {

using namespace penvas;

ExportBoxItem shape(PageBox box) { return {box, false}; }
ExportBoxItem container(PageBox box) { return {box, true}; }

std::optional<ExportBox> box_of(const std::vector<ExportBoxItem>& items,
                                std::optional<double> padding = std::nullopt,
                                bool single_frame = false, double scale = 1) {
  return compute_export_box({items, std::nullopt, padding, single_frame, scale});
}

TEST(ExportBox, LooseShapesGetDefaultPaddingThatMayBeTrimmed) {
  const auto box = box_of({shape({0, 0, 10, 10}), shape({50, 20, 10, 30})});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->box, (PageBox{-32, -32, 124, 114}));
  EXPECT_EQ(box->trim_padding, 32);
  EXPECT_EQ(box->width, 124);
  EXPECT_EQ(box->height, 114);

  const auto explicit_32 = box_of({shape({0, 0, 10, 10})}, 32.0);
  EXPECT_EQ(explicit_32->box, (PageBox{-32, -32, 74, 74}));
  EXPECT_EQ(explicit_32->trim_padding, 0);
}

TEST(ExportBox, BoundsAreGrownOnlyByExplicitPadding) {
  const std::vector<ExportBoxItem> none;
  const PageBox bounds{100, 50, 400, 300};
  struct Case {
    std::optional<double> padding;
    PageBox expected;
  };
  for (const Case& c : {Case{std::nullopt, bounds}, Case{0.0, bounds},
                        Case{10.0, PageBox{90, 40, 420, 320}}}) {
    const auto box = compute_export_box({none, bounds, c.padding, false, 2});
    ASSERT_TRUE(box);
    EXPECT_EQ(box->box, c.expected);
    EXPECT_EQ(box->width, c.expected.w * 2);
    EXPECT_EQ(box->trim_padding, 0);
  }
}

TEST(ExportBox, ContainerMode) {
  const PageBox frame{0, 0, 100, 80};
  struct Case {
    const char* name;
    std::vector<ExportBoxItem> items;
    PageBox expected;
    double trim;
  };
  const Case cases[] = {
      // An image inside a frame: the frame's box, no padding.
      {"frame then contents", {container(frame), shape({10, 10, 20, 20})}, frame, 0},
      // A container that holds what came before takes over the box.
      {"shape then enclosing frame", {shape({10, 10, 20, 20}), container(frame)}, frame, 0},
      // Something reaching out of the container ends container mode: padding again.
      {"shape sticking out", {container(frame), shape({90, 70, 30, 30})},
       PageBox{-32, -32, 184, 164}, 32},
      // Shapes without bounds (or clipped away) are skipped.
      {"skipped shape", {ExportBoxItem{std::nullopt, false}, container(frame)}, frame, 0},
  };
  for (const Case& c : cases) {
    const auto box = box_of(c.items);
    ASSERT_TRUE(box) << c.name;
    EXPECT_EQ(box->box, c.expected) << c.name;
    EXPECT_EQ(box->trim_padding, c.trim) << c.name;
  }
  EXPECT_EQ(box_of({ExportBoxItem{std::nullopt, false}}), std::nullopt);
  EXPECT_EQ(box_of({}), std::nullopt);
}

TEST(ExportBox, SingleFrameIsExactlyTheFrameWhateverItsChildrenReach) {
  // The screenshot frame, its image, and a stroke that runs far past its edge:
  // the stroke's bounds are cut to the frame's clip before they count.
  const PageBox frame{0, 0, 1512, 982};
  const std::vector<Polygon> clips{corners_of(frame)};
  const auto mask = mask_of(clips);
  const std::vector<ExportBoxItem> items{
      container(frame),
      {masked_page_bounds(frame, mask), true},
      {masked_page_bounds({1400, 900, 400, 300}, mask), false},
      {masked_page_bounds({2000, 2000, 10, 10}, mask), false},  // clipped away
  };
  const auto box = compute_export_box({items, std::nullopt, 0.0, true, 1});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->box, frame);
  EXPECT_EQ(box->width, 1512);
  EXPECT_EQ(box->height, 982);
  // Even with default padding, a single frame gets none and nothing to trim.
  EXPECT_EQ(compute_export_box({items, std::nullopt, std::nullopt, true, 1})->box, frame);
}

}  // namespace
