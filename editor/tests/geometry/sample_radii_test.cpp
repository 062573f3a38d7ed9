/*
 * Tests assign_sample_radii, which sets each StrokeSample's radius, and for short strokes its
 * pressure, from the stroke size, thinning, pressure and end tapers. Samples come either from
 * compute_stroke_samples or from samples_at, which lays them out straight along x so that their
 * distances and running lengths are exact. The helper radii pulls out the results for comparison.
 */
#include "geometry/sample_radii.hpp"
#include "geometry/stroke_samples.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace penvas {
namespace {

// Samples along the x axis at the given running lengths.
std::vector<StrokeSample> samples_at(const std::vector<double>& lengths, const std::vector<double>& pressures) {
  std::vector<StrokeSample> out;
  double previous = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    StrokeSample s;
    s.point = {lengths[i], 0};
    s.input = {lengths[i], 0, pressures[i]};
    s.pressure = pressures[i];
    // The vector points back along the stroke, as the vectors from compute_stroke_samples do.
    s.vector = {-1, 0};
    // The first sample's step is 0, because previous starts at 0 and the first length is 0.
    s.distance = lengths[i] - previous;
    s.running_length = lengths[i];
    previous = lengths[i];
    out.push_back(s);
  }
  return out;
}

std::vector<double> radii(const std::vector<StrokeSample>& samples) {
  std::vector<double> out;
  for (const StrokeSample& s : samples) out.push_back(s.radius);
  return out;
}

// Expected radii worked out by expected_values.py: long steps mean fast
// movement, so the simulated pressure and with it the width falls off.
TEST(SampleRadii, SimulatedPressureThinsFastStrokes) {
  StrokeParams p;
  p.size = 10;
  p.thinning = 0.5;
  p.streamline = 0;
  p.simulate_pressure = true;
  p.last = true;
  const std::vector<InkPoint> pts{{0, 0, {}}, {10, 0, {}}, {20, 0, {}}, {30, 0, {}}, {40, 0, {}}};
  std::vector<StrokeSample> samples = compute_stroke_samples(pts, p);
  assign_sample_radii(samples, p);
  const std::vector<double> expected{3.8834912719726566, 3.5030311721801755, 3.2271975998306273,
                                     3.0272182598772046, 2.8822332384109735};
  ASSERT_EQ(samples.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(samples[i].radius, expected[i], 1e-12) << i;
}

TEST(SampleRadii, ShortStrokeWithRealPressureTakesItsLargestPressure) {
  StrokeParams p;
  p.size = 16;
  p.thinning = 0.5;
  p.simulate_pressure = false;
  struct Case {
    std::vector<double> pressures;
    double pressure;
    double radius;
  };
  // These figures fit size × (0.5 + thinning × (pressure − 0.5)): 16 × 0.65 = 10.4 and 16 × 0.5 =
  // 8. In the second case the largest pressure is 0.3, yet every sample gets 0.5.
  for (const Case& c : {Case{{0.2, 0.8, 0.3}, 0.8, 10.4}, Case{{0.2, 0.1, 0.3}, 0.5, 8}}) {
    auto samples = samples_at({0, 4, 8}, c.pressures);
    assign_sample_radii(samples, p);
    for (const StrokeSample& s : samples) {
      EXPECT_DOUBLE_EQ(s.pressure, c.pressure);
      EXPECT_DOUBLE_EQ(s.radius, c.radius);
    }
  }
}

TEST(SampleRadii, NoThinningMeansHalfTheSizeWhateverThePressure) {
  StrokeParams p;
  p.size = 10;
  p.thinning = 0;
  p.simulate_pressure = false;
  auto samples = samples_at({0, 20, 40}, {0.1, 0.9, 0.3});
  assign_sample_radii(samples, p);
  // With zero thinning, every radius is 10 / 2 = 5.
  EXPECT_EQ(radii(samples), (std::vector<double>{5, 5, 5}));
}

TEST(SampleRadii, TapersNarrowTheEnds) {
  struct Case {
    const char* name;
    StrokeEnd start;
    StrokeEnd end;
    std::vector<double> expected;
  };
  const std::vector<Case> cases{
      {"start 20", {.taper = Taper::of_length(20)}, {}, {0.01, 3.75, 5, 5, 5}},
      {"start 20 linear", {.taper = Taper::of_length(20), .easing = easing::linear}, {}, {0.01, 2.5, 5, 5, 5}},
      {"whole end", {}, {.taper = Taper::whole()}, {5, 4.921875, 4.375, 2.890625, 0.01}},
      {"both", {.taper = Taper::of_length(20)}, {.taper = Taper::whole()}, {0.01, 3.75, 4.375, 2.890625, 0.01}},
  };
  for (const Case& c : cases) {
    StrokeParams p;
    p.size = 10;
    p.thinning = 0;
    p.simulate_pressure = false;
    p.start = c.start;
    p.end = c.end;
    // Full pressure everywhere leaves the tapers as the only thing that changes the radius.
    auto samples = samples_at({0, 10, 20, 30, 40}, {1, 1, 1, 1, 1});
    assign_sample_radii(samples, p);
    const auto got = radii(samples);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.expected[i]) << c.name << " #" << i;
  }
}

}  // namespace
}  // namespace penvas
