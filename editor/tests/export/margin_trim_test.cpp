#include "export/margin_trim.hpp"

#include "export/export_box.hpp"
#include "export/raster_size.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace penvas;
using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba clear{0, 0, 0, 0};
constexpr Rgba white{255, 255, 255, 255};
constexpr Rgba red{255, 0, 0, 255};

// A width x height image of `fill` with the given pixels painted over it.
struct Canvas {
  int width;
  int height;
  std::vector<std::uint8_t> bytes;

  Canvas(int w, int h, Rgba fill) : width(w), height(h) {
    for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), fill.begin(), fill.end());
  }
  Canvas& paint(int x, int y, Rgba colour) {
    std::copy(colour.begin(), colour.end(), bytes.begin() + (y * width + x) * 4);
    return *this;
  }
  [[nodiscard]] RgbaImage image() const { return {bytes, width, height}; }
};

TEST(MarginTrim, TrimsUpToTheThresholdButNotIntoContent) {
  struct Case {
    const char* name;
    Canvas canvas;
    double threshold;
    std::optional<PixelRect> expected;
  };
  const Case cases[] = {
      // 20 x 12 white, content at (8..9, 5): the threshold 3 caps every side.
      {"capped by threshold", Canvas(20, 12, white).paint(8, 5, red).paint(9, 5, red), 3,
       PixelRect{3, 3, 17, 9}},
      // Content near the top-left stops those sides early.
      {"content near edge", Canvas(20, 12, white).paint(1, 2, red), 3, PixelRect{1, 2, 17, 9}},
      // Threshold 2.2 rounds up to 3.
      {"threshold rounded up", Canvas(20, 12, white).paint(10, 6, red), 2.2,
       PixelRect{3, 3, 17, 9}},
      // Transparent reference: only alpha counts, colour noise in clear pixels does not.
      {"transparent reference", Canvas(10, 10, clear).paint(1, 1, Rgba{255, 0, 0, 0})
           .paint(4, 6, Rgba{0, 0, 0, 1}), 3, PixelRect{3, 3, 7, 7}},
      // Opaque reference: a colour difference alone is content.
      {"colour differs", Canvas(10, 10, white).paint(8, 8, Rgba{255, 255, 254, 255}), 3,
       PixelRect{3, 3, 9, 9}},
      // Content touching every edge: nothing to trim.
      {"whole image", Canvas(10, 10, white).paint(0, 5, red).paint(9, 5, red).paint(5, 0, red)
           .paint(5, 9, red), 3, std::nullopt},
      // Threshold too large for the image (2t >= height), or not positive.
      {"threshold too large", Canvas(20, 6, white), 3, std::nullopt},
      {"zero threshold", Canvas(20, 12, white), 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(margin_trim_rect(c.canvas.image(), c.threshold), c.expected) << c.name;
  }
}

TEST(MarginTrim, CornerContentHoldsBothItsSides) {
  Canvas top_right(12, 12, white);
  top_right.paint(11, 0, red);
  EXPECT_EQ(margin_trim_rect(top_right.image(), 3), (PixelRect{3, 0, 12, 9}));
  Canvas bottom_left(12, 12, white);
  bottom_left.paint(0, 11, red);
  EXPECT_EQ(margin_trim_rect(bottom_left.image(), 3), (PixelRect{0, 3, 9, 12}));
  // The top-left pixel is the reference: when it is the content, everything
  // else differs from it and nothing is trimmed.
  Canvas top_left(12, 12, white);
  top_left.paint(0, 0, red);
  EXPECT_EQ(margin_trim_rect(top_left.image(), 3), std::nullopt);
}

TEST(MarginTrim, CropAndSvgViewFollowTheRectangle) {
  Canvas canvas(4, 3, white);
  canvas.paint(1, 1, red).paint(2, 1, red);
  const std::vector<std::uint8_t> kept = cropped(canvas.image(), {1, 1, 3, 2});
  EXPECT_EQ(kept, (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 0, 0, 255}));

  // A 100 x 50 rendering of a 200 x 100 view box at scale 2.
  const TrimmedView view = trimmed_view({-10, 0, 200, 100}, 2, {10, 5, 90, 45}, 100, 50);
  EXPECT_EQ(view.view_box, (PageBox{10, 10, 160, 80}));
  EXPECT_DOUBLE_EQ(view.width, 320);
  EXPECT_DOUBLE_EQ(view.height, 160);
}

TEST(MarginTrim, RejectsBytesThatDoNotMatchTheSize) {
  const std::vector<std::uint8_t> bytes(4 * 10 - 1);
  EXPECT_THROW((void)margin_trim_rect({bytes, 10, 1}, 1), std::invalid_argument);
}


TEST(MarginTrim, DefaultPaddingComesOffARasterOfLooseShapes) {
  // One 40 x 20 shape with default padding, at scale 1 and pixel ratio 2.
  const std::vector<ExportBoxItem> items{{PageBox{0, 0, 40, 20}, false}};
  const auto box = compute_export_box({items, std::nullopt, std::nullopt, false, 1});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->box, (PageBox{-32, -32, 104, 84}));
  const RasterPlan plan = plan_raster(box->width, box->height, 2, std::nullopt);
  ASSERT_EQ(plan.pixel_width, 208);

  // The rendered shape fills exactly its own box.
  Canvas rendering(plan.pixel_width, plan.pixel_height, white);
  for (int y = 64; y < 104; ++y) {
    for (int x = 64; x < 144; ++x) rendering.paint(x, y, red);
  }
  const auto kept = margin_trim_rect(
      rendering.image(), raster_trim_threshold(box->trim_padding, 1, plan.pixel_ratio));
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, (PixelRect{64, 64, 144, 104}));
  EXPECT_EQ(output_units(kept->width(), plan.pixel_ratio), 40);
  EXPECT_EQ(output_units(kept->height(), plan.pixel_ratio), 20);
}

}  // namespace
