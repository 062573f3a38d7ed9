#include "geometry/stroke_samples.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace penvas {
namespace {

StrokeParams real_pressure(double size, double streamline, bool last) {
  StrokeParams p;
  p.size = size;
  p.streamline = streamline;
  p.simulate_pressure = false;
  p.last = last;
  return p;
}

TEST(StrokeSamples, EmptyInputGivesNoSamples) {
  EXPECT_TRUE(compute_stroke_samples({}, StrokeParams{}).empty());
}

// Streamline 0.5 moves each sample 57.5 % of the way to its raw point; a copy
// of the final point lets an ended stroke catch up, and `last` takes it exactly.
TEST(StrokeSamples, SamplesLagBehindTheInputUnlessTheStrokeIsFinished) {
  const std::vector<InkPoint> pts{{0, 0, {}}, {10, 0, {}}, {20, 0, {}}};
  struct Case {
    bool last;
    double final_x;
  };
  for (const Case c : {Case{false, 17.42609375}, Case{true, 20}}) {
    const auto samples = compute_stroke_samples(pts, real_pressure(1, 0.5, c.last));
    ASSERT_EQ(samples.size(), 4u) << "last=" << c.last;
    EXPECT_DOUBLE_EQ(samples[1].point.x, 5.75);
    EXPECT_DOUBLE_EQ(samples[2].point.x, 13.94375);
    EXPECT_DOUBLE_EQ(samples[3].point.x, c.final_x);
    EXPECT_DOUBLE_EQ(samples[3].running_length, c.final_x);
    EXPECT_DOUBLE_EQ(samples[2].distance, 13.94375 - 5.75);
    EXPECT_EQ(samples[3].input, (PressurePoint{20, 0, 1}));
    // Vectors point back along the stroke; the first copies the second's.
    EXPECT_EQ(samples[0].vector, (Vec2{-1, 0}));
    EXPECT_EQ(samples[2].vector, (Vec2{-1, 0}));
  }
}

TEST(StrokeSamples, CrowdedPointsFoldIntoTheEnds) {
  // Within size/3 (= 4) of the start, and of the end.
  const std::vector<InkPoint> pts{{0, 0, 0.3}, {1, 0, 0.9}, {2, 0, 0.2}, {20, 0, 0.4},
                                  {40, 0, 0.5}, {58, 0, 0.6}, {59, 0, 0.6}, {60, 0, 0.7}};
  const auto samples = compute_stroke_samples(pts, real_pressure(12, 0, true));
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_EQ(samples[0].point, (Vec2{0, 0}));
  EXPECT_DOUBLE_EQ(samples[0].pressure, 0.9);  // the first keeps the larger pressure
  EXPECT_EQ(samples[1].point, (Vec2{20, 0}));
  EXPECT_EQ(samples[2].point, (Vec2{40, 0}));
  EXPECT_EQ(samples[3].point, (Vec2{60, 0}));
  EXPECT_DOUBLE_EQ(samples[3].pressure, 0.7);
}

TEST(StrokeSamples, RecordedZeroPressureIsRaisedAndMissingPressureIsFull) {
  const std::vector<InkPoint> pts{{0, 0, 0.0}, {20, 0, 0.0}, {40, 0, {}}, {60, 0, 0.0}};
  const auto samples = compute_stroke_samples(pts, real_pressure(8, 0, true));
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_DOUBLE_EQ(samples[0].pressure, 0.025);
  EXPECT_DOUBLE_EQ(samples[1].pressure, 0.025);
  EXPECT_DOUBLE_EQ(samples[2].pressure, 1.0);
}

TEST(StrokeSamples, SimulatedPressureIsOneHalfAndTwoPointsBecomeFive) {
  StrokeParams p;
  p.size = 4;
  p.streamline = 0;
  p.simulate_pressure = true;
  p.last = true;
  const std::vector<InkPoint> pts{{0, 0, 0.9}, {40, 0, 0.9}};
  const auto samples = compute_stroke_samples(pts, p);
  ASSERT_EQ(samples.size(), 5u);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_DOUBLE_EQ(samples[i].point.x, 10.0 * static_cast<double>(i));
    EXPECT_DOUBLE_EQ(samples[i].pressure, 0.5);
  }
}

// Near the start a sample is held back until the stroke is one size long; the
// held-back step still counts towards the running length.
TEST(StrokeSamples, EarlySamplesWaitForOneSizeOfLength) {
  const std::vector<InkPoint> pts{{0, 0, {}}, {5, 0, {}}, {10, 0, {}}, {15, 0, {}}, {20, 0, {}}};
  const auto samples = compute_stroke_samples(pts, real_pressure(12, 0, true));
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_EQ(samples[1].point, (Vec2{10, 0}));
  EXPECT_DOUBLE_EQ(samples[1].distance, 10);
  EXPECT_DOUBLE_EQ(samples[1].running_length, 15);
  EXPECT_DOUBLE_EQ(samples[3].running_length, 25);
}

TEST(StrokeSamples, NonFiniteInputPointsAreIgnored) {
  const std::vector<InkPoint> pts{{0, 0, {}}, {std::nan(""), 0, {}}, {20, 0, {}}};
  const auto samples = compute_stroke_samples(pts, real_pressure(4, 0, true));
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[1].point, (Vec2{20, 0}));
}

}  // namespace
}  // namespace penvas
