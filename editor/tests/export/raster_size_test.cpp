#include "export/raster_size.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace penvas;

// Limits of a typical desktop browser.
constexpr CanvasLimits desktop{65535, 65535, 16384.0 * 16384.0};

TEST(RasterSize, WithinTheFastPathSizesAreUsedAsTheyAre) {
  struct Case {
    double w, h, ratio;
    RasterPlan expected;
  };
  const Case cases[] = {
      {1512, 982, 1, {1512, 982, 1}},
      {1512, 982, 2, {3024, 1964, 2}},
      {100.7, 50.2, 1, {100, 50, 100 / 100.7}},  // sides rounded down
      {0.25, 0.25, 1, {1, 1, 4}},                // never below one pixel
      {8192, 2048, 1, {8192, 2048, 1}},          // exactly the fast-path area
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(needs_canvas_limits(c.w, c.h, c.ratio)) << c.w << "x" << c.h;
    EXPECT_EQ(plan_raster(c.w, c.h, c.ratio, std::nullopt), c.expected) << c.w << "x" << c.h;
  }
}

TEST(RasterSize, LargerCanvasesShrinkToThePlatformLimitsKeepingProportions) {
  // 10000 x 10000 at ratio 1: the area limit applies, and the result still
  // reads 10000 x 10000 in output units.
  ASSERT_TRUE(needs_canvas_limits(10000, 10000, 1));
  const RasterPlan square = plan_raster(10000, 10000, 1, desktop);
  EXPECT_EQ(square.pixel_width, 10000);  // 10^8 pixels is within 16384^2
  const CanvasLimits small{8192, 8192, 4096.0 * 4096.0};
  const RasterPlan shrunk = plan_raster(10000, 10000, 1, small);
  EXPECT_EQ(shrunk.pixel_width, 4096);
  EXPECT_EQ(shrunk.pixel_height, 4096);
  EXPECT_DOUBLE_EQ(shrunk.pixel_ratio, 0.4096);
  EXPECT_DOUBLE_EQ(output_units(shrunk.pixel_width, shrunk.pixel_ratio), 10000);
  EXPECT_DOUBLE_EQ(output_units(shrunk.pixel_height, shrunk.pixel_ratio), 10000);

  // A wide strip: the width is capped, then the height follows.
  const RasterPlan strip = plan_raster(100000, 1000, 1, small);
  EXPECT_EQ(strip.pixel_width, 8192);
  EXPECT_EQ(strip.pixel_height, 81);
  // A tall one: capped by height.
  const RasterPlan tall = plan_raster(500, 20000, 1, small);
  EXPECT_EQ(tall.pixel_height, 8192);
  EXPECT_EQ(tall.pixel_width, 204);
}

TEST(RasterSize, FailsForEmptySizesAndWithoutNeededLimits) {
  for (const auto& [w, h, r] : std::vector<std::array<double, 3>>{
           {0, 10, 1}, {10, -1, 1}, {10, 10, 0}, {std::nan(""), 10, 1}}) {
    EXPECT_THROW((void)plan_raster(w, h, r, std::nullopt), RasterExportError);
  }
  EXPECT_THROW((void)plan_raster(10000, 10000, 1, std::nullopt), std::logic_error);
}

TEST(CanvasLimits, ProbeTakesTheLargestSurvivingCandidateOfEachKind) {
  std::vector<std::pair<int, int>> asked;
  // A platform that draws up to 32767 per side and 11180^2 pixels.
  const CanvasLimits limits = probe_canvas_limits([&](int w, int h) {
    asked.emplace_back(w, h);
    return w <= 32767 && h <= 32767 && static_cast<double>(w) * h <= 11180.0 * 11180.0;
  });
  EXPECT_EQ(limits, (CanvasLimits{32767, 32767, 11180.0 * 11180.0}));
  EXPECT_EQ(asked.front(), (std::pair{4194303, 1}));
  EXPECT_EQ(asked[3], (std::pair{1, 8388607}));

  try {
    (void)probe_canvas_limits([](int, int) { return false; });
    ADD_FAILURE() << "no limit should be found";
  } catch (const CanvasLimitsError& error) {
    EXPECT_STREQ(error.what(), "Failed to determine maximum canvas dimension");
  }
}

}  // namespace
