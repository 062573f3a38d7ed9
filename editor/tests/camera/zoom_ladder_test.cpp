#include "camera/zoom_ladder.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "camera/camera_options.hpp"

namespace penvas {
namespace {

struct LadderCase {
  double from;
  double in;
  double out;
};

void PrintTo(const LadderCase& c, std::ostream* os) { *os << "from " << c.from; }

class ZoomLadderTest : public ::testing::TestWithParam<LadderCase> {};

TEST_P(ZoomLadderTest, StepsInAndOut) {
  const std::vector<double> steps = CameraOptions{}.zoom_steps;
  EXPECT_EQ(zoom_in_step(steps, GetParam().from), GetParam().in) << "in from " << GetParam().from;
  EXPECT_EQ(zoom_out_step(steps, GetParam().from), GetParam().out)
      << "out from " << GetParam().from;
}

INSTANTIATE_TEST_SUITE_P(
    Camera, ZoomLadderTest,
    ::testing::Values(
        // Within half a step of the next rung, that rung is skipped.
        LadderCase{0.8, 2, 0.5}, LadderCase{0.6, 1, 0.25},
        // On a rung: the neighbours.
        LadderCase{1, 2, 0.5}, LadderCase{0.25, 0.5, 0.1},
        // At the ends the ends are kept.
        LadderCase{8, 8, 4}, LadderCase{0.05, 0.1, 0.05},
        // Between rungs, not within half a step.
        LadderCase{0.3, 0.5, 0.1}, LadderCase{3, 8, 1}));

TEST(CameraOptions, EmptyLadderIsOneStepAndBadStepsAreRefused) {
  CameraOptions options;
  options.zoom_steps.clear();
  const CameraOptions n = normalized(options);
  EXPECT_EQ(n.zoom_steps, std::vector<double>{1});
  EXPECT_EQ(zoom_in_step(n.zoom_steps, 0.5), 1);
  EXPECT_EQ(zoom_out_step(n.zoom_steps, 2), 1);

  options.zoom_steps = {2, 0.5, 1};
  EXPECT_EQ(normalized(options).zoom_steps, (std::vector<double>{0.5, 1, 2}));

  options.zoom_steps = {0, 1};
  EXPECT_THROW((void)normalized(options), std::invalid_argument);
  options.zoom_steps = {1};
  options.zoom_speed = 0;
  EXPECT_THROW((void)normalized(options), std::invalid_argument);
}

}  // namespace
}  // namespace penvas
