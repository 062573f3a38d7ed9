#include "export/clip_mask.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

using namespace penvas;

TEST(ClipMask, NestedFramesIntersect) {
  const std::vector<Polygon> clips{corners_of({0, 0, 100, 100}), corners_of({50, 50, 100, 100})};
  const auto mask = mask_of(clips);
  ASSERT_TRUE(mask);
  EXPECT_EQ(masked_page_bounds({-20, -20, 200, 200}, mask), (PageBox{50, 50, 50, 50}));
  EXPECT_EQ(masked_page_bounds({10, 10, 5, 5}, mask), std::nullopt);

  const std::vector<Polygon> apart{corners_of({0, 0, 10, 10}), corners_of({20, 20, 10, 10})};
  EXPECT_TRUE(mask_of(apart)->empty());
  EXPECT_EQ(masked_page_bounds({0, 0, 30, 30}, mask_of(apart)), std::nullopt);
  EXPECT_EQ(masked_page_bounds({1, 2, 3, 4}, std::nullopt), (PageBox{1, 2, 3, 4}));
}

TEST(ClipMask, RotatedFrameClipsToItsDiamond) {
  // A 100 x 100 frame at (50, 0) turned a quarter... an eighth turn: its
  // corners form a diamond, and a shape covering it is cut to the diamond's box.
  const Affine frame = Affine::placed(50, 0, std::numbers::pi / 4);
  Polygon outline;
  for (const Vec2 corner : corners_of({0, 0, 100, 100})) outline.push_back(frame.apply(corner));
  const std::vector<Polygon> clips{outline};
  const auto bounds = masked_page_bounds({-100, -100, 400, 400}, mask_of(clips));
  ASSERT_TRUE(bounds);
  const double diagonal = 100 * std::numbers::sqrt2;
  EXPECT_NEAR(bounds->x, 50 - diagonal / 2, 1e-9);
  EXPECT_NEAR(bounds->y, 0, 1e-9);
  EXPECT_NEAR(bounds->w, diagonal, 1e-9);
  EXPECT_NEAR(bounds->h, diagonal, 1e-9);
}

TEST(ClipMask, ClipPathIsInTheShapesOwnSpaceDividedByItsScale) {
  const Polygon mask = corners_of({0, 0, 100, 80});
  // A shape at (10, 20) inside the frame, with scale 2.
  EXPECT_EQ(clip_path_data(mask, Affine::placed(10, 20, 0), 2),
            "M-5,-10 L45,-10 L45,30 L-5,30 Z");
  EXPECT_EQ(clip_path_data({}, Affine{}, 1), "");
  EXPECT_EQ(clip_path_data(mask, Affine{0, 0, 0, 0, 0, 0}, 1), "");
}

}  // namespace
